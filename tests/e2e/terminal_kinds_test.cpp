// The drill in terminals set up otherwise than the harness's own: one
// whose description lacks back colour erase, ones whose locale speaks a
// Cyrillic single-byte set; and where the cursor is left for the shell.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "tests/e2e/drill_screen.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

using keys::kEnter;

PtySession::Condition shows(int col, int row, std::string text) {
  return [=](const VtermScreen& s) { return text_at(s, col, row, text); };
}

bool example_shown(const VtermScreen& s) {
  const std::string t = s.text(37, 8, 4);
  return t.size() == 4 && t[1] == '*' && t[3] == '=';
}

// Cells of r whose background is not bg, as "(col,row)" for the message.
std::string cells_not_in(const VtermScreen& s, const Rect& r, const Colour& bg) {
  std::string wrong;
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) {
      if (!(s.cell(col, row).bg == bg)) {
        wrong.append("(").append(std::to_string(col)).append(",");
        wrong.append(std::to_string(row)).append(")");
      }
    }
  }
  return wrong;
}

const Colour kCyan = Colour::indexed(kAnsiCyan);
const Colour kBlue = Colour::indexed(kAnsiBlue);

// One example answered right, to the results.
void play_to_results(PtySession& session) {
  ASSERT_TRUE(session.wait_for(shows(1, 1, kPrompt))) << session.describe();
  session.send(std::string("1") + kEnter);
  ASSERT_TRUE(session.wait_for(example_shown)) << session.describe();
  const std::string t = session.screen().text(37, 8, 4);
  session.send(std::to_string((t[0] - '0') * (t[2] - '0')) + kEnter);
  ASSERT_TRUE(session.wait_for(shows(37, 10, kRight))) << session.describe();
  session.send(kEnter);
  ASSERT_TRUE(session.wait_for(shows(30, 17, "Ваша оценка 5"))) << session.describe();
}

// GNU screen's description has no bce: every cell of both windows is
// still in its colour on a terminal whose erases leave default cells.
TEST(TerminalKinds, ScreenWithoutBackColourEraseShowsTheWindowsWhole) {
  for (const char* term : {"screen", "screen-256color"}) {
    SCOPED_TRACE(term);
    SessionOptions options;
    options.env = {std::string("TERM=") + term};
    options.back_colour_erase = false;
    PtySession session(TABLEDRILL_EXE, options);
    ASSERT_EQ(session.error(), "");
    play_to_results(session);
    EXPECT_EQ(cells_not_in(session.screen(), kExampleWindow, kCyan), "") << session.describe();
    EXPECT_EQ(cells_not_in(session.screen(), kResultWindow, kBlue), "") << session.describe();
    session.send(kEnter);
    expect_clean_exit(session);
  }
}

// The emulation is what tells the two apart: xterm's description has bce,
// so the drill erases in the colour there, which a terminal without bce
// would show in stripes.
TEST(TerminalKinds, XtermKeepsItsErasesInTheColour) {
  SessionOptions options;
  options.back_colour_erase = false;
  PtySession session(TABLEDRILL_EXE, options);
  ASSERT_EQ(session.error(), "");
  play_to_results(session);
  EXPECT_NE(cells_not_in(session.screen(), kExampleWindow, kCyan), "");
  session.send(kEnter);
  expect_clean_exit(session);
}

// Locales made for the test with localedef in a folder of its own
// (LOCPATH), so that the system's need not have them.
class CyrillicLocale : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/tabledrill-locales-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    for (const char* set : {"KOI8-R", "CP1251"}) {
      const std::string command = "localedef -i ru_RU -f " + std::string(set) + " '" + folder_ +
                                  "/ru_RU." + set + "' >/dev/null 2>&1";
      const int status = std::system(command.c_str());
      made_[set] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
  static void TearDownTestSuite() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  static inline std::string folder_;
  static inline std::map<std::string, bool> made_;
};

struct SetBytes {
  const char* set;
  std::string vedite;  // "Ведите" in the set
  std::string zhe;     // "ж"
};
const SetBytes kSets[] = {
    {"KOI8-R", "\xf7\xc5\xc4\xc9\xd4\xc5", "\xd6"},
    {"CP1251", "\xc2\xe5\xe4\xe8\xf2\xe5", "\xe6"},
};

// The prompt in the locale's set, and a letter typed in it echoed as itself
// and, being no number, run-time error 106.
TEST_P(CyrillicLocale, ThePromptAndTheKeysAreInTheLocalesSet) {
  const SetBytes& set = *std::find_if(std::begin(kSets), std::end(kSets), [](const SetBytes& s) {
    return std::string(s.set) == GetParam();
  });
  if (!made_[set.set]) GTEST_SKIP() << "localedef could not make ru_RU." << set.set;
  SessionOptions options;
  options.env = {std::string("LANG=ru_RU.") + set.set, "LOCPATH=" + folder_};
  options.charset = set.set;
  PtySession session(TABLEDRILL_EXE, options);
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for(shows(1, 1, kPrompt))) << session.describe();
  EXPECT_NE(session.transcript().find(set.vedite), std::string::npos);
  EXPECT_EQ(session.transcript().find("\xd0\x92"), std::string::npos) << "UTF-8 was sent";
  session.send(set.zhe);
  ASSERT_TRUE(session.wait_for(shows(1, 1, std::string(kPrompt) + "ж"))) << session.describe();
  session.send(kEnter);
  const auto status = session.wait_exit();
  ASSERT_TRUE(status.has_value()) << session.describe();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 106);
  EXPECT_TRUE(shows(1, 2, "Runtime error 106 at $")(session.screen())) << session.describe();
}

INSTANTIATE_TEST_SUITE_P(Sets, CyrillicLocale, ::testing::Values("KOI8-R", "CP1251"),
                         [](const auto& info) {
                           std::string name = info.param;
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

// The lowest row that shows anything: text, or a colour of its own.
int lowest_drawn_row(const VtermScreen& s) {
  for (int row = s.rows(); row >= 1; --row) {
    if (!s.row_text(row).empty()) return row;
    for (int col = 1; col <= s.cols(); ++col) {
      if (!(s.cell(col, row).bg == Colour{})) return row;
    }
  }
  return 0;
}

struct WayOut {
  const char* name;
  const char* count;   // the reply to the prompt
  const char* answer;  // the reply to the example, if one is asked
  int code;
  int row;  // where the cursor ends
  int cols = 80;
  int rows = 25;
};

// Some row of the screen holds the text.
PtySession::Condition shows_anywhere(std::string text) {
  return [=](const VtermScreen& s) {
    for (int row = 1; row <= s.rows(); ++row) {
      if (s.row_text(row).find(text) != std::string::npos) return true;
    }
    return false;
  };
}

// The shell's prompt comes at column 1 of the first row below everything
// the drill drew: below the result window after a normal end; below the
// report, or below the instruction when the report stands higher, after a
// run-time error.
TEST(TerminalKinds, TheCursorIsLeftBelowEverythingDrawn) {
  const WayOut cases[] = {
      {"normal end", "0", nullptr, 0, kResultWindow.bottom + 1},
      {"report after the count", "abc", nullptr, 106, 5},
      {"report in the example window", "1", "x", 106, 15},
      // Terminals of very few rows show the part around the cursor: the
      // drawing reaches their last row, so the cursor's line feed below it
      // scrolls a row in; one of one row scrolls the drawing out.
      {"normal end in 3 rows", "0", nullptr, 0, 3, 80, 3},
      {"report in the example window in 3 rows", "1", "x", 106, 2, 80, 3},
      {"normal end in one row", "0", nullptr, 0, 1, 80, 1},
      {"report after the count in one row", "abc", nullptr, 106, 1, 80, 1},
  };
  for (const WayOut& c : cases) {
    SCOPED_TRACE(c.name);
    SessionOptions options;
    options.cols = c.cols;
    options.rows = c.rows;
    PtySession session(TABLEDRILL_EXE, options);
    ASSERT_EQ(session.error(), "");
    const bool full = c.rows >= 25;
    ASSERT_TRUE(session.wait_for(full ? shows(1, 1, kPrompt) : shows_anywhere("Ведите")))
        << session.describe();
    session.send(std::string(c.count) + kEnter);
    if (c.answer) {
      ASSERT_TRUE(session.wait_for(full ? example_shown : shows_anywhere("=")))
          << session.describe();
      session.send(std::string(c.answer) + kEnter);
    } else if (c.code == 0) {
      ASSERT_TRUE(
          session.wait_for(full ? shows(30, 17, "Ваша оценка 5") : shows_anywhere("оценка 5")))
          << session.describe();
      session.send(kEnter);
    }
    const auto status = session.wait_exit();
    ASSERT_TRUE(status.has_value()) << session.describe();
    EXPECT_EQ(status->code, c.code);
    const VtermScreen& s = session.screen();
    EXPECT_EQ(s.cursor().col, 1) << session.describe();
    EXPECT_EQ(s.cursor().row, lowest_drawn_row(s) + 1) << session.describe();
    EXPECT_EQ(s.cursor().row, c.row) << session.describe();
  }
}

}  // namespace
}  // namespace e2e
