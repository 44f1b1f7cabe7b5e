// Set-ups that are nobody's intent but happen: a terminal description that
// is a FIFO, a terminal that stops reading while the program is ended, a
// program started outside any job control and stopped and continued from
// outside. None of them hangs the drill or leaves the terminal changed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "tests/e2e/drill_screen.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/process_usage.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

using keys::kEnter;

bool prompt_shown(const VtermScreen& s) { return text_at(s, 1, 1, kPrompt); }

bool example_drawn(const VtermScreen& s) {
  return text_at(s, 35, 6, kHeading) && s.text(38, 8, 1) == "*" && s.text(40, 8, 1) == "=" &&
         text_at(s, 22, 14, kInstruction) && s.cell(30, 5).bg == Colour::indexed(kAnsiCyan);
}

bool example_shown(const VtermScreen& s) { return example_drawn(s) && cursor_at(s, 41, 8); }

bool in_key_mode(const termios& t) { return (t.c_lflag & (ICANON | ECHO)) == 0; }

// The example on the screen answered right, then the drill to its end.
void answer_and_end(PtySession& session) {
  const std::string t = session.screen().text(37, 8, 3);
  session.send(std::to_string((t[0] - '0') * (t[2] - '0')) + kEnter);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return text_at(s, 37, 10, kRight); }))
      << session.describe();
  session.send(kEnter);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) {
    return text_at(s, 30, 17, "Ваша оценка 5");
  })) << session.describe();
  session.send(kEnter);
  expect_clean_exit(session);
}

// Regression: the open of the entry waited for a writer for good.
TEST(Hostile, ATerminalDescriptionThatIsAFifo) {
  E2E_SKIP_UNDER_WINE("the terminal's description is read by the POSIX backend alone");
  char pattern[] = "/tmp/terminfo-fifo-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  ASSERT_EQ(mkdir((root + "/x").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo((root + "/x/xterm-256color").c_str(), 0600), 0);
  {
    SessionOptions options;
    options.env = {"TERMINFO=" + root};
    PtySession session(TABLEDRILL_EXE, options);
    ASSERT_EQ(session.error(), "");
    ASSERT_TRUE(session.wait_for(prompt_shown)) << session.describe();
    session.send(std::string("1") + kEnter);
    ASSERT_TRUE(session.wait_for(example_shown)) << session.describe();
    answer_and_end(session);
  }
  std::filesystem::remove_all(root);
}

// Regression: the handler's write of the reset waited for good on a
// terminal that took nothing, so the signal never ended the program.
TEST(Hostile, SigtermWhileTheTerminalReadsNothing) {
  E2E_SKIP_UNDER_WINE("POSIX signals reach Wine's loader, not the program");
  PtySession session(TABLEDRILL_EXE);
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for(prompt_shown)) << session.describe();
  session.send(std::string("1") + kEnter);
  ASSERT_TRUE(session.wait_for(example_shown)) << session.describe();
  // Each resize draws the whole screen again, until the terminal's buffer
  // is full and the program's write waits.
  session.pause_reading(true);
  constexpr int kResizes = 300;
  for (int i = 0; i < kResizes; ++i) {
    session.resize(80 + i % 2, 25);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  session.send_signal(SIGTERM);
  const auto status = session.wait_exit();
  session.pause_reading(false);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_FALSE(status->exited);
  EXPECT_EQ(status->signal, SIGTERM);
  EXPECT_EQ(mode_changes(session.modes_at_start(), session.modes()), "");
}

// Started under setsid, the terminal is not the drill's controlling one: no
// shell gives it back after a stop from outside, and there is no background
// to wait in. Continued, it has its key mode and its screen again.
struct OutsideStop {
  const char* name;
  int signal;
};

const OutsideStop kOutsideStops[] = {{"Sigtstp", SIGTSTP}, {"Sigstop", SIGSTOP}};

void PrintTo(const OutsideStop& stop, std::ostream* out) { *out << stop.name; }

class OutsideJobControl : public ::testing::TestWithParam<OutsideStop> {};

TEST_P(OutsideJobControl, AStopAndContinueBringTheKeyModeAndTheScreenBack) {
  E2E_SKIP_UNDER_WINE("the terminal and its modes are Wine's console's");
  PtySession session("/usr/bin/setsid", {.args = {"-w", TABLEDRILL_EXE}});
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for(prompt_shown)) << session.describe();
  const pid_t drill = first_child(session.pid());
  ASSERT_GT(drill, 0);
  session.send(std::string("1") + kEnter);
  ASSERT_TRUE(session.wait_for(example_shown)) << session.describe();
  ASSERT_TRUE(in_key_mode(session.modes()));

  kill(drill, GetParam().signal);
  if (GetParam().signal == SIGSTOP) {
    ASSERT_TRUE(wait_state(drill, 'T'));
  }
  // Whoever has the terminal meanwhile puts its line mode back and
  // prints over the screen.
  termios cooked = session.modes_at_start();
  cooked.c_lflag |= ICANON | ECHO;
  session.set_modes(cooked);
  session.resize_and_clear(80, 25);
  kill(drill, SIGCONT);
  ASSERT_TRUE(session.wait_for([&](const VtermScreen& s) {
    return example_shown(s) && in_key_mode(session.modes());
  })) << "key mode and screen again\n"
      << session.describe();
  answer_and_end(session);
}

INSTANTIATE_TEST_SUITE_P(Hostile, OutsideJobControl, ::testing::ValuesIn(kOutsideStops),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
