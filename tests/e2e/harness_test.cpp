// The harness itself, against a small stand-in program: if these fail, the
// drill's end-to-end results mean nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>

#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

// The fixture moves the cursor to column 7 of row 4 before it asks, so "cpr=4;7", row first, shows
// that the query was answered from the real position.
TEST(Harness, AnswersCursorQueryShowsColoursAndGetsExitCode) {
  PtySession session(E2E_FIXTURE_EXE);
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return s.text(5, 3, 4) == "ЦВЕТ"; }))
      << session.describe();
  EXPECT_EQ(session.screen().row_text(1), "cpr=4;7");
  EXPECT_EQ(session.screen().cell(5, 3).bg, Colour::indexed(kAnsiCyan));
  // The four letters fill columns 5 to 8; columns 4 and 9 must keep the default background, so a
  // colour that spills by one cell fails.
  EXPECT_EQ(session.screen().cell(8, 3).bg, Colour::indexed(kAnsiCyan));
  EXPECT_EQ(session.screen().cell(4, 3).bg, Colour{});
  EXPECT_EQ(session.screen().cell(9, 3).bg, Colour{});

  session.send("42\r");
  const auto status = session.wait_exit();
  ASSERT_TRUE(status.has_value()) << session.describe();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 42);
  EXPECT_EQ(mode_changes(session.modes_at_start(), session.modes()), "");
}

TEST(Harness, ReportsModesLeftChanged) {
  PtySession session(E2E_FIXTURE_EXE, {.args = {"leave-raw"}});
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return s.text(5, 3, 4) == "ЦВЕТ"; }))
      << session.describe();
  // No Enter is needed: in raw mode the fixture's read returns on a single byte.
  session.send("1");
  ASSERT_TRUE(session.wait_exit().has_value()) << session.describe();
  const std::string changes = mode_changes(session.modes_at_start(), session.modes());
  EXPECT_NE(changes.find("c_lflag"), std::string::npos) << changes;
}

TEST(Harness, GivesUpAtDeadlineAndKillsChildLeftRunning) {
  pid_t pid = 0;
  {
    PtySession session(E2E_FIXTURE_EXE);
    ASSERT_EQ(session.error(), "");
    pid = session.pid();
    // A condition that is never true can end only at the deadline.
    EXPECT_FALSE(session.wait_for([](const VtermScreen&) { return false; }, milliseconds{200}));
    EXPECT_FALSE(session.wait_exit(milliseconds{200}).has_value());
  }
  // Signal 0 only probes for the process. A killed but unreaped child would still be found, so
  // ESRCH means the session's destructor also waited for it.
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace e2e
