// Terminals that cannot draw the screen as the drill does: one without
// cursor addressing (TERM=dumb, as an editor's shell buffer sets it) gets
// the drill as lines of plain text and not one escape sequence; one without
// colours (vt100) gets the screen with no colour sequence, the windows in
// reverse video.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/e2e/drill_screen.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

using keys::kEnter;
// What an editor's shell buffer sends for Enter.
constexpr const char* kLineFeed = "\n";

// The program's output split at its line ends (CR LF, which the terminal's
// output processing makes CR CR LF); the last, open line too.
std::vector<std::string> lines_of(const std::string& transcript) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  auto add = [&](std::size_t end) {
    std::string line = transcript.substr(at, end - at);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  };
  for (std::size_t end; (end = transcript.find('\n', at)) != std::string::npos; at = end + 1) {
    add(end);
  }
  if (at < transcript.size()) add(transcript.size());
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "[" + l + "]\n";
  return all;
}

// A text in its column, as a line keeps it.
std::string in_column(int col, const std::string& text) {
  return std::string(static_cast<std::size_t>(col - 1), ' ') + text;
}

constexpr int kFactorsCol = 37;

// The product of the factors "a*b=" in their column; 0 when the line shows
// none.
int product_in(const std::string& padded) {
  if (padded.rfind(in_column(kFactorsCol, ""), 0) != 0) return 0;
  const std::string line = padded.substr(kFactorsCol - 1);
  auto factor = [](char c) { return c >= '2' && c <= '9'; };
  if (line.size() < 4 || !factor(line[0]) || line[1] != '*' || !factor(line[2]) || line[3] != '=') {
    return 0;
  }
  return (line[0] - '0') * (line[2] - '0');
}

class Teletype : public ::testing::Test {
 protected:
  // Waits until the transcript's last line (open or ended) is `line`.
  bool wait_line(const std::string& line) {
    return session_.wait_for([&](const VtermScreen&) {
      const std::vector<std::string> lines = lines_of(session_.transcript());
      return !lines.empty() && lines.back() == line;
    });
  }
  // Waits for the line of the factors; their product.
  int wait_factors() {
    int product = 0;
    session_.wait_for([&](const VtermScreen&) {
      const std::vector<std::string> lines = lines_of(session_.transcript());
      product = lines.empty() ? 0 : product_in(lines.back());
      return product != 0;
    });
    return product;
  }

  static SessionOptions dumb() {
    SessionOptions options;
    options.env = {"TERM=dumb"};
    options.answers = false;
    return options;
  }
  PtySession session_{TABLEDRILL_EXE, dumb()};
};

// Two examples, one right and one wrong (its reply corrected on the way),
// to the results: every text in the order the drill puts it up, each a line
// of its own in its column, nothing else written, and the way out leaves
// the line ended.
TEST_F(Teletype, AWholeDrillIsItsTextsInOrderWithNoEscapeSequence) {
  E2E_SKIP_UNDER_WINE("Wine's console, not the program, writes the terminal's bytes");
  ASSERT_EQ(session_.error(), "");
  const std::string prompt = std::string(kPrompt).substr(0, std::string(kPrompt).size() - 1);
  ASSERT_TRUE(wait_line(prompt)) << joined(lines_of(session_.transcript()));
  session_.send("2");
  ASSERT_TRUE(wait_line(prompt + " 2")) << joined(lines_of(session_.transcript()));
  session_.send(kEnter);
  const int first = wait_factors();
  ASSERT_NE(first, 0) << joined(lines_of(session_.transcript()));
  const std::string first_factors = lines_of(session_.transcript()).back();
  session_.send(std::to_string(first));
  ASSERT_TRUE(wait_line(first_factors + std::to_string(first)));
  session_.send(kLineFeed);
  ASSERT_TRUE(wait_line(in_column(37, kRight))) << joined(lines_of(session_.transcript()));
  session_.send(kEnter);
  const int second = wait_factors();
  ASSERT_NE(second, 0) << joined(lines_of(session_.transcript()));
  const std::string second_factors = lines_of(session_.transcript()).back();
  const std::string wrong = std::to_string(second + 1);
  // A digit too many, taken back: the reply is written again on a line of
  // its own.
  session_.send(wrong + "7");
  ASSERT_TRUE(wait_line(second_factors + wrong + "7"));
  session_.send(keys::kBackspace);
  ASSERT_TRUE(wait_line(second_factors + wrong));
  session_.send(kLineFeed);
  ASSERT_TRUE(wait_line(in_column(37, kWrong))) << joined(lines_of(session_.transcript()));
  session_.send(kEnter);
  ASSERT_TRUE(wait_line(in_column(30, "Ваша оценка 4"))) << joined(lines_of(session_.transcript()));
  session_.send(kEnter);
  const auto status = session_.wait_exit();
  ASSERT_TRUE(status.has_value()) << joined(lines_of(session_.transcript()));
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);

  const std::string& t = session_.transcript();
  EXPECT_EQ(t.find('\x1b'), std::string::npos) << joined(lines_of(t));
  const std::vector<std::string> expected = {
      prompt + " 2",
      in_column(35, kHeading),
      in_column(22, kInstruction),
      first_factors + std::to_string(first),
      in_column(37, kRight),
      second_factors + wrong + "7",
      second_factors + wrong,
      in_column(37, kWrong),
      in_column(30, "Количество ошибок1"),
      in_column(30, "Ваша оценка 4"),
  };
  EXPECT_EQ(lines_of(t), expected) << joined(lines_of(t));
  EXPECT_EQ(t.back(), '\n') << "the last line is ended for the shell";
}

// A run-time error's report comes on a line of its own after the drill's
// open line, still with no escape sequence.
TEST_F(Teletype, AReportFollowsOnALineOfItsOwn) {
  E2E_SKIP_UNDER_WINE("Wine's console, not the program, writes the terminal's bytes");
  ASSERT_EQ(session_.error(), "");
  const std::string prompt = std::string(kPrompt).substr(0, std::string(kPrompt).size() - 1);
  ASSERT_TRUE(wait_line(prompt));
  session_.send(std::string("x") + kEnter);
  const auto status = session_.wait_exit();
  ASSERT_TRUE(status.has_value()) << joined(lines_of(session_.transcript()));
  EXPECT_EQ(status->code, 106);
  const std::string& t = session_.transcript();
  EXPECT_EQ(t.find('\x1b'), std::string::npos) << joined(lines_of(t));
  const std::vector<std::string> lines = lines_of(t);
  ASSERT_GE(lines.size(), 2u) << joined(lines);
  EXPECT_EQ(lines[0], prompt + " x");
  EXPECT_EQ(lines[1].rfind("Runtime error 106 at $", 0), 0u) << joined(lines);
  // The backtrace's lines keep their indent.
  ASSERT_GE(lines.size(), 3u) << joined(lines);
  EXPECT_EQ(lines[2].rfind("  $", 0), 0u) << joined(lines);
}

// vt100 has cursor addressing but no colours: the drill is drawn, with no
// SGR that names a colour, and the windows stand out in reverse video.
TEST(NoColours, Vt100GetsNoColourSequenceAndReverseWindows) {
  E2E_SKIP_UNDER_WINE("Wine's console, not the program, writes the terminal's bytes");
  SessionOptions options;
  options.env = {"TERM=vt100"};
  options.back_colour_erase = false;
  PtySession session(TABLEDRILL_EXE, options);
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return text_at(s, 1, 1, kPrompt); }))
      << session.describe();
  session.send(std::string("1") + kEnter);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return text_at(s, 35, 6, kHeading); }))
      << session.describe();
  const VtermScreen& s = session.screen();
  for (int row = kExampleWindow.top; row <= kExampleWindow.bottom; ++row) {
    for (int col = kExampleWindow.left; col <= kExampleWindow.right; ++col) {
      EXPECT_TRUE(s.cell(col, row).reverse) << col << "," << row;
      EXPECT_EQ(s.cell(col, row).bg, Colour{}) << col << "," << row;
    }
  }
  EXPECT_FALSE(s.cell(kExampleWindow.left - 1, 8).reverse);
  EXPECT_FALSE(s.cell(1, 1).reverse);
  session.send_signal(SIGTERM);
  session.wait_exit();
  // Every SGR of the session: a reset or reverse video, never a colour.
  const std::string& t = session.transcript();
  for (std::size_t at = t.find("\x1b["); at != std::string::npos; at = t.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < t.size() && (t[end] < 0x40 || t[end] > 0x7E)) ++end;
    if (end >= t.size() || t[end] != 'm') continue;
    const std::string params = t.substr(at + 2, end - at - 2);
    EXPECT_TRUE(params.empty() || params == "0" || params == "0;7" || params == "7")
        << "SGR " << params;
  }
}

}  // namespace
}  // namespace e2e
