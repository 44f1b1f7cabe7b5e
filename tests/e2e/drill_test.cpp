// The whole drill in an 80x25 terminal: what the pupil sees, where, in which
// colours, the exit code, and the terminal modes left behind.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "tests/e2e/drill_screen.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

using keys::kEnter;

// A reply as typed: the text, then Enter.
std::string line(std::string_view text) { return std::string(text) + kEnter; }

// The lambda copies its arguments, so the condition stays valid after this call returns, while
// wait_for repeats it.
PtySession::Condition shows(int col, int row, std::string text) {
  return [=](const VtermScreen& s) { return text_at(s, col, row, text); };
}

bool blank(const VtermScreen& s, int col, int row, int len) {
  return s.text(col, row, len) == std::string(static_cast<std::size_t>(len), ' ');
}

struct Example {
  int a, b;
};

// The same range that Random(8) + 2 gives: 2 to 9.
bool is_factor(char c) { return c >= '2' && c <= '9'; }

// The factors as the example window shows them at (37, 8), "a*b=".
std::optional<Example> example_on(const VtermScreen& s) {
  const std::string t = s.text(37, 8, 4);
  // The length is tested first because the indexing after it needs four characters. Wide
  // characters in these cells make the text longer in bytes and fail here too.
  if (t.size() != 4 || !is_factor(t[0]) || t[1] != '*' || !is_factor(t[2]) || t[3] != '=') {
    return std::nullopt;
  }
  return Example{t[0] - '0', t[2] - '0'};
}

// The factors alone would also match the example just answered. Its verdict stands at (37, 10) and
// takes up to 7 columns (kRight), so those must be blank again before the example counts as new.
bool new_example_shown(const VtermScreen& s) {
  return example_on(s).has_value() && blank(s, 37, 10, 7);
}

void expect_corners(const VtermScreen& s, const Rect& r, const Colour& bg) {
  for (auto [col, row] :
       {std::pair{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}}) {
    EXPECT_EQ(s.cell(col, row).bg, bg) << "cell (" << col << ", " << row << ")";
  }
  // One cell outside each of two opposite corners must differ, so a window painted too large fails
  // as well.
  EXPECT_NE(s.cell(r.left - 1, r.top).bg, bg) << "left of the window";
  EXPECT_NE(s.cell(r.right + 1, r.bottom).bg, bg) << "right of the window";
}

// The console starts in light grey on black, which the terminal may show in
// its own default colours; the windows change only the background.
bool keeps_start_foreground(const Cell& cell) {
  return cell.fg == Colour{} || cell.fg == Colour::indexed(kAnsiLightGrey);
}

class DrillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes googletest skip the test body, so no keys go to a program
    // that did not start.
    ASSERT_EQ(session_.error(), "");
    ASSERT_TRUE(session_.wait_for(shows(1, 1, kPrompt))) << session_.describe();
  }

  // The drill ends only on the last Enter.
  void expect_waiting() {
    // Gives the program 100 ms in which it could end wrongly; the wait is spent in full when the
    // test passes.
    EXPECT_FALSE(session_.wait_exit(milliseconds{100}).has_value()) << session_.describe();
  }

  // Googletest builds a new fixture object for each test, so each one gets its own run of the
  // program.
  PtySession session_{TABLEDRILL_EXE};
};

TEST_F(DrillTest, TwoExamplesOneWrongEndsWithGradeFour) {
  session_.send(line("2"));
  ASSERT_TRUE(session_.wait_for(shows(22, 14, kInstruction))) << session_.describe();

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("example " + std::to_string(round));
    ASSERT_TRUE(session_.wait_for(new_example_shown)) << session_.describe();
    const VtermScreen& s = session_.screen();
    EXPECT_EQ(s.text(35, 6, 10), kHeading);
    expect_corners(s, kExampleWindow, Colour::indexed(kAnsiCyan));
    EXPECT_TRUE(keeps_start_foreground(s.cell(37, 8))) << s.cell(37, 8).fg;

    // The dereference relies on wait_for above, which returned true with an example on the screen.
    const Example ex = *example_on(s);
    const bool right = round == 1;
    // The factors are random, so the reply is worked out from the screen. For 5*6 the first round
    // sends 30; in the second, 31 would be sent, which can never be the product.
    session_.send(line(std::to_string(right ? ex.a * ex.b : ex.a * ex.b + 1)));
    ASSERT_TRUE(session_.wait_for(shows(37, 10, right ? kRight : kWrong))) << session_.describe();
    // Acknowledges the verdict: after the first example this brings the next one, after the second
    // the result window.
    session_.send(kEnter);
  }

  ASSERT_TRUE(session_.wait_for([](const VtermScreen& s) {
    // Both lines are awaited together, as the screen may be seen between the two writes. The count
    // follows its label without a blank.
    return shows(30, 16, "Количество ошибок1")(s) && shows(30, 17, "Ваша оценка 4")(s);
  })) << session_.describe();
  expect_corners(session_.screen(), kResultWindow, Colour::indexed(kAnsiBlue));
  EXPECT_EQ(session_.screen().cell(30, 5).bg, Colour::indexed(kAnsiCyan))
      << "the last example stays visible";
  EXPECT_EQ(session_.screen().text(22, 14, columns_of(kInstruction)), kInstruction);

  expect_waiting();
  session_.send(kEnter);
  expect_clean_exit(session_);
}

TEST_F(DrillTest, NoExamplesGivesGradeFive) {
  // With no examples there are no mistakes, and the drill goes straight to the result with the
  // best grade.
  session_.send(line("0"));
  ASSERT_TRUE(session_.wait_for([](const VtermScreen& s) {
    return shows(30, 16, "Количество ошибок0")(s) && shows(30, 17, "Ваша оценка 5")(s);
  })) << session_.describe();
  EXPECT_TRUE(blank(session_.screen(), 35, 6, 10)) << "no example was asked";
  // The example window must not be painted either, not just left without a question.
  EXPECT_NE(session_.screen().cell(30, 5).bg, Colour::indexed(kAnsiCyan));
  expect_corners(session_.screen(), kResultWindow, Colour::indexed(kAnsiBlue));
  expect_waiting();
  session_.send(kEnter);
  expect_clean_exit(session_);
}

struct BadReply {
  const char* name;
  const char* reply;
  bool as_answer;  // typed as the answer to an example, not as the count
  // Expected twice: as the number in the report and as the program's exit code.
  int code;
};

// Text that is no number gives 106, even after leading digits. A number outside the signed 16-bit
// range gives 201: 40000 is above 32767 and -32769 is one below the minimum.
constexpr BadReply kBadReplies[] = {
    {"Letters", "abc", false, 106},       {"DigitsWithLetters", "12ab", false, 106},
    {"AboveRange", "40000", false, 201},  {"BelowRange", "-32769", false, 201},
    {"AnswerNotANumber", "x", true, 106},
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadReply. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadReply& bad, std::ostream* out) { *out << '"' << bad.reply << '"'; }

class BadReplyTest : public ::testing::TestWithParam<BadReply> {};

// The report: "Runtime error N at $XXXXXXXX", the same address again, one
// line for the return into the start-up code, and an empty line.
bool is_address(std::string_view digits) {
  return digits.size() == 8 &&
         digits.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

bool is_walk_line(std::string_view line) {
  // The prefix test comes first: it ensures at least three characters, which substr(3) needs to
  // avoid throwing.
  return line.substr(0, 3) == "  $" && is_address(line.substr(3));
}

// Searches for the row because the report's place depends on where the cursor was when the error
// came, then checks the three rows below it.
void expect_report(const VtermScreen& s, int code, bool at_line_start) {
  const std::string head = "Runtime error " + std::to_string(code) + " at $";
  for (int row = 1; row <= s.rows(); ++row) {
    const std::string line = s.row_text(row);
    const std::size_t at = line.find(head);
    if (at == std::string::npos) continue;
    const std::string address = line.substr(at + head.size());
    EXPECT_TRUE(is_address(address)) << line;
    if (at_line_start) {
      EXPECT_EQ(at, 0u) << line;
    }
    // The rows read next must exist; ASSERT leaves this function, so none past the screen is asked
    // for.
    ASSERT_LE(row + 3, s.rows());
    EXPECT_EQ(s.row_text(row + 1), "  $" + address);
    EXPECT_TRUE(is_walk_line(s.row_text(row + 2))) << s.row_text(row + 2);
    EXPECT_EQ(s.row_text(row + 3), "");
    return;
  }
  ADD_FAILURE() << "no report for run-time error " << code << "\n" << s.screen_text();
}

TEST_P(BadReplyTest, EndsWithReportAndErrorCode) {
  const BadReply& bad = GetParam();
  PtySession session(TABLEDRILL_EXE);
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for(shows(1, 1, kPrompt))) << session.describe();
  // To reach an example, a valid count has to be given first; the bad reply then goes to the
  // answer prompt.
  if (bad.as_answer) {
    session.send(line("1"));
    ASSERT_TRUE(session.wait_for(new_example_shown)) << session.describe();
  }
  session.send(line(bad.reply));
  release_held_report(session);

  const auto status = session.wait_exit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.describe();
  EXPECT_TRUE(status->exited) << *status;
  EXPECT_EQ(status->code, bad.code);
  // After a bad count the report must begin at the left edge. After a bad answer the cursor was
  // inside the example window, so the column is not checked.
  expect_report(session.screen(), bad.code, !bad.as_answer);
  EXPECT_EQ(shows_hold_line(session.screen()), kUnderWine) << session.describe();
  EXPECT_EQ(mode_changes(session.modes_at_start(), session.modes()), "");
}

// Started from cmd, which shares the console and keeps it open: the report
// is not held.
TEST(HeldReport, NotHeldWhenAWindowsShellStartedTheProgram) {
#if defined(TABLEDRILL_FROM_CMD_EXE)
  PtySession session(TABLEDRILL_FROM_CMD_EXE);
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for(shows(1, 1, kPrompt))) << session.describe();
  session.send(line("x"));
  const auto status = session.wait_exit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.describe();
  EXPECT_EQ(status->code, 106);
  expect_report(session.screen(), 106, true);
  EXPECT_FALSE(shows_hold_line(session.screen())) << session.describe();
#else
  GTEST_SKIP() << "no Windows shell: the program is a Windows build's";
#endif
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Replies, BadReplyTest, ::testing::ValuesIn(kBadReplies),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
