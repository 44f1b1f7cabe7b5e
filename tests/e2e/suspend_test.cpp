// Stopped from outside and continued, as bash's job control does it: while
// stopped the terminal is as the program found it; the shell's cooked mode
// put back meanwhile does not stick, and the whole screen comes back.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include "tests/e2e/drill_screen.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/process_usage.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

using keys::kEnter;

bool example_drawn(const VtermScreen& s) {
  return text_at(s, 35, 6, kHeading) && s.text(38, 8, 1) == "*" && s.text(40, 8, 1) == "=" &&
         text_at(s, 22, 14, kInstruction) && s.cell(30, 5).bg == Colour::indexed(kAnsiCyan);
}

bool example_shown(const VtermScreen& s) { return example_drawn(s) && cursor_at(s, 41, 8); }

// The ways a user stops the drill: from outside, or by the terminal's
// suspend key (Ctrl+Z), which the terminal driver turns into SIGTSTP, and
// which the kitty protocol and modifyOtherKeys send as a sequence instead.
struct Stop {
  const char* name;
  const char* keys;  // nullptr: SIGTSTP sent to the program
};

const Stop kStops[] = {
    {"FromOutside", nullptr},
    {"CtrlZ", "\x1a"},
    {"CtrlZAsAKittyKey", "\x1b[122;5u"},
    {"CtrlZAsAModifyOtherKeysKey", "\x1b[27;5;122~"},
};

void PrintTo(const Stop& stop, std::ostream* out) { *out << stop.name; }

class Suspend : public ::testing::TestWithParam<Stop> {};

// Regression: after a stop and fg the program kept the shell's cooked mode:
// the terminal echoed the digits, Enter came as LF and no example followed.
// Regression: Ctrl+Z did nothing, the terminal's suspend key being turned off.
TEST_P(Suspend, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  SessionOptions options;
  options.as_job = true;
  PtySession session(TABLEDRILL_EXE, options);
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return text_at(s, 1, 1, kPrompt); }))
      << session.describe();
  session.send(std::string("1") + kEnter);
  ASSERT_TRUE(session.wait_for(example_shown)) << session.describe();
  const std::string factors = session.screen().text(37, 8, 3);
  const int product = (factors[0] - '0') * (factors[2] - '0');
  const pid_t program = session.program_pid();
  ASSERT_NE(program, session.pid()) << "the program runs as a job of its own";
  // The reply's first digit, typed before the stop, is there after it.
  const std::string reply = std::to_string(product);
  const std::string first = reply.substr(0, 1);
  session.send(first);
  ASSERT_TRUE(session.wait_for([&](const VtermScreen& s) {
    return text_at(s, 41, 8, first) && cursor_at(s, 42, 8);
  })) << session.describe();

  if (GetParam().keys != nullptr) {
    session.send(GetParam().keys);
  } else {
    kill(program, SIGTSTP);
  }
  ASSERT_TRUE(wait_state(program, 'T')) << "state " << process_state(program);
  EXPECT_EQ(mode_changes(session.modes_at_start(), session.modes()), "")
      << "the terminal while the program is stopped";
  // The last bytes before the stop put colours, cursor, wrap and keypad back.
  const std::string reset = "\x1b[0m\x1b[?25h\x1b[?7h\x1b>";
  session.wait_for([&](const VtermScreen&) { return session.transcript().ends_with(reset); },
                   milliseconds(2000));
  EXPECT_TRUE(session.transcript().ends_with(reset)) << session.describe();
  // The shell's word of the stop comes below the drawing, after the instruction.
  EXPECT_TRUE(cursor_at(session.screen(), 1, 15)) << session.describe();

  // The shell puts its cooked mode back and prints over the screen.
  termios cooked = session.modes_at_start();
  cooked.c_lflag |= ICANON | ECHO;
  cooked.c_iflag |= ICRNL;
  session.set_modes(cooked);
  session.resize_and_clear(80, 25);
  kill(program, SIGCONT);
  ASSERT_TRUE(wait_state(program, 'S') || process_state(program) == 'R');
  ASSERT_TRUE(session.wait_for([&](const VtermScreen& s) {
    return example_drawn(s) && text_at(s, 41, 8, first) && cursor_at(s, 42, 8);
  })) << "drawn again\n" << session.describe();
  EXPECT_NE(mode_changes(session.modes_at_start(), session.modes()), "") << "key mode again";

  session.send(reply.substr(1));
  ASSERT_TRUE(session.wait_for([&](const VtermScreen& s) {
    return text_at(s, 41, 8, reply) && cursor_at(s, 41 + columns_of(reply), 8);
  })) << session.describe();
  EXPECT_EQ(session.screen().cell(41, 8).bg, Colour::indexed(kAnsiCyan)) << "echoed in the window";
  session.send(kEnter);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return text_at(s, 37, 10, kRight); }))
      << session.describe();
  session.send(kEnter);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) {
    return text_at(s, 30, 17, "Ваша оценка 5");
  })) << session.describe();
  session.send(kEnter);
  expect_clean_exit(session);
}

std::size_t count_of(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A continue with no stop before it (after a SIGSTOP, say, or sent by
// mistake) takes the key mode and draws the screen again, but pushes the
// keyboard flags no second time: the one pop at the exit leaves the
// terminal's own flags.
TEST(Suspend, AContinueWithoutAStopPushesTheKeyboardFlagsNoSecondTime) {
  constexpr std::string_view kKittyPush = "\x1b[>27u";
  constexpr std::string_view kKittyPop = "\x1b[<u";
  SessionOptions options;
  options.answers = false;
  PtySession session(TABLEDRILL_EXE, options);
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return text_at(s, 1, 1, kPrompt); }))
      << session.describe();
  session.send("\x1b[?0u");  // the terminal speaks the kitty protocol
  ASSERT_TRUE(session.wait_for([&](const VtermScreen&) {
    return session.transcript().find(kKittyPush) != std::string::npos;
  })) << session.describe();
  session.resize_and_clear(80, 25);
  kill(session.program_pid(), SIGCONT);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) {
    return text_at(s, 1, 1, kPrompt) && cursor_at(s, 28, 1);
  })) << "drawn again\n"
      << session.describe();
  EXPECT_EQ(count_of(session.transcript(), kKittyPush), 1u) << session.describe();
  session.send("0\r\r");
  expect_clean_exit(session);
  EXPECT_EQ(count_of(session.transcript(), kKittyPop), 1u) << session.describe();
}

INSTANTIATE_TEST_SUITE_P(Suspend, Suspend, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
