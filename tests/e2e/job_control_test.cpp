// The drill under a real job-control shell (bash, interactive, in the
// pseudo-terminal), moved between the foreground and the background in
// every order a user or a script takes: in the background it leaves the
// terminal's modes as the shell keeps them, reads nothing and sleeps; back
// in the foreground it has its key mode and the whole screen again before
// it takes a key, and nothing typed meanwhile is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e/drill_screen.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/process_usage.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

using keys::kEnter;

constexpr const char* kShellPrompt = "$ ";
constexpr std::string_view kCursorQuery = "\x1b[6n";

enum class Where {
  kStopped,     // stopped, the shell at its prompt
  kBackground,  // running in the background, the shell at its prompt
  kForeground,  // the drill's, its screen whole
};

struct Step {
  const char* typed;  // at the shell, or Ctrl+Z at the drill
  Where then;
};

struct Order {
  const char* name;
  const char* setup;        // shell commands before the drill, on its line
  const char* start;        // how the drill is started: "" (foreground) or " &"
  std::vector<Step> steps;  // once the drill shows an example
  // The shell reads its lines through its line editor (in a mode of its
  // own), or through the terminal's line mode, which makes the Enter typed
  // with fg a line feed.
  bool editing = true;
};

const Order kOrders[] = {
    {"StopBgFg",
     "",
     "",
     {{"\x1a", Where::kStopped}, {"bg", Where::kBackground}, {"fg", Where::kForeground}}},
    {"BackgroundStartThenFg", "", " &", {}},
    {"BackgroundStartThenStopAndFg",
     "",
     " &",
     {{"\x1a", Where::kStopped}, {"fg", Where::kForeground}}},
    {"BgThenKillCont",
     "",
     "",
     {{"\x1a", Where::kStopped},
      {"bg", Where::kBackground},
      {"kill -CONT %1", Where::kBackground},
      {"fg", Where::kForeground}}},
    {"StoppedAndContinuedInTheBackground",
     "",
     "",
     {{"\x1a", Where::kStopped},
      {"bg", Where::kBackground},
      {"kill -STOP %1", Where::kStopped},
      {"bg", Where::kBackground},
      {"kill -TSTP %1", Where::kStopped},
      {"kill -CONT %1", Where::kBackground},
      {"kill -CONT %1", Where::kBackground},
      {"fg", Where::kForeground}}},
    {"StopTwice",
     "",
     "",
     {{"\x1a", Where::kStopped},
      {"fg", Where::kForeground},
      {"\x1b[122;5u", Where::kStopped},
      {"fg", Where::kForeground}}},
    // With SIGTTOU ignored a change of the modes in the background is not
    // stopped by the terminal: the shell would read with the drill's modes.
    {"BackgroundStartWithSigttouIgnored", "trap '' TTOU; ", " &", {}},
    {"StopAndFgWithoutLineEditing",
     "",
     "",
     {{"\x1a", Where::kStopped}, {"fg", Where::kForeground}},
     false},
    {"BackgroundStartThenFgWithoutLineEditing", "", " &", {}, false},
    // A drill started to ignore SIGTSTP stays in the foreground on Ctrl+Z,
    // as a byte and as a kitty key.
    {"CtrlZIgnored",
     "trap '' TSTP; ",
     "",
     {{"\x1a", Where::kForeground}, {"\x1b[122;5u", Where::kForeground}}},
};

void PrintTo(const Order& order, std::ostream* out) { *out << order.name; }

bool example_drawn(const VtermScreen& s) {
  return text_at(s, 35, 6, kHeading) && s.text(38, 8, 1) == "*" && s.text(40, 8, 1) == "=" &&
         text_at(s, 22, 14, kInstruction) && s.cell(30, 5).bg == Colour::indexed(kAnsiCyan) &&
         s.cell(50, 11).bg == Colour::indexed(kAnsiCyan);
}

// The prompt alone on the first row, the rest of the screen blank.
bool prompt_drawn(const VtermScreen& s) {
  if (s.row_text(1) != kPrompt && s.row_text(1) + " " != kPrompt) return false;
  for (int row = 2; row <= s.rows(); ++row) {
    if (s.row_text(row).find_first_not_of(' ') != std::string::npos) return false;
  }
  return cursor_at(s, 28, 1);
}

bool shell_prompt_shown(const VtermScreen& s) {
  return s.text(1, s.cursor().row, 2) == kShellPrompt && s.cursor().col == 3;
}

bool in_key_mode(const termios& t) { return (t.c_lflag & (ICANON | ECHO)) == 0; }

class JobControl : public ::testing::TestWithParam<Order> {
 protected:
  // The drill is away: the shell has the terminal with its own modes, and
  // the drill uses no processor time.
  void expect_away(PtySession& session, pid_t drill, char state, const termios& shell_modes) {
    ASSERT_TRUE(wait_state(drill, state)) << "state " << process_state(drill);
    ASSERT_TRUE(session.wait_for(shell_prompt_shown)) << session.describe();
    EXPECT_EQ(mode_changes(shell_modes, session.modes()), "") << "the shell's modes";
    const long before = cpu_ticks(drill);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(cpu_ticks(drill) - before, 5) << "no spin in the background";
    // The shell reads the terminal as before: it works out what it echoes.
    ++asked_;
    const std::string answer = "still" + std::to_string(asked_ * 7);
    session.send("echo still$((" + std::to_string(asked_) + "*7))" + kEnter);
    ASSERT_TRUE(session.wait_for([&](const VtermScreen& s) {
      return s.screen_text().find(answer) != std::string::npos && shell_prompt_shown(s);
    })) << session.describe();
    EXPECT_EQ(mode_changes(shell_modes, session.modes()), "") << "the shell's modes";
    // A read in the background would have stopped it (SIGTTIN).
    EXPECT_EQ(process_state(drill), state) << "after the shell read a line";
  }

  int asked_ = 100;  // each answer the shell works out is new on the screen
};

TEST_P(JobControl, TheTerminalIsTheDrillsOnlyInTheForeground) {
  const Order& order = GetParam();
  // bash takes its long options before its short ones.
  std::vector<std::string> args = {"--norc", "--noprofile"};
  if (!order.editing) args.push_back("--noediting");
  args.push_back("-i");
  PtySession session("/bin/bash",
                     {.args = args, .env = {"PS1=$ ", "HISTFILE=/dev/null", "INPUTRC=/dev/null"}});
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for(shell_prompt_shown)) << session.describe();
  const termios shell_modes = session.modes();
  session.send(std::string(order.setup) + "'" + TABLEDRILL_EXE + "'" + order.start + kEnter);
  pid_t drill = -1;
  ASSERT_TRUE(session.wait_for([&](const VtermScreen&) {
    drill = first_child(session.pid());
    return drill > 0 && process_state(drill) != '?';
  })) << session.describe();

  // Started in the background, the count is typed at once after fg.
  if (*order.start != '\0') {
    expect_away(session, drill, 'S', shell_modes);
    session.send(std::string("fg") + kEnter + "1" + kEnter);
  } else {
    ASSERT_TRUE(session.wait_for(prompt_drawn)) << session.describe();
    EXPECT_TRUE(in_key_mode(session.modes()));
    session.send(std::string("1") + kEnter);
  }
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) {
    return example_drawn(s) && cursor_at(s, 41, 8);
  })) << session.describe();
  const std::string factors = session.screen().text(37, 8, 3);
  const std::string reply = std::to_string((factors[0] - '0') * (factors[2] - '0'));

  EXPECT_TRUE(in_key_mode(session.modes()));
  // The reply is typed at once after the last fg, while the drill may still
  // be taking the terminal back.
  bool replied = false;
  for (std::size_t i = 0; i < order.steps.size(); ++i) {
    const Step& step = order.steps[i];
    SCOPED_TRACE(step.typed);
    const bool at_drill = step.typed[0] == '\x1b' || step.typed[0] == '\x1a';
    const bool last_fg = i + 1 == order.steps.size() && !at_drill;
    std::string typed = step.typed;
    if (!at_drill) typed += kEnter;
    if (last_fg) typed += reply;
    replied = replied || last_fg;
    session.send(typed);
    if (step.then == Where::kForeground) {
      if (!at_drill) {
        const std::string shown = last_fg ? reply : "";
        ASSERT_TRUE(wait_state(drill, 'S')) << "state " << process_state(drill) << "\n"
                                            << session.describe();
        ASSERT_TRUE(session.wait_for([&](const VtermScreen& s) {
          return example_drawn(s) && text_at(s, 41, 8, shown) &&
                 cursor_at(s, 41 + columns_of(shown), 8);
        })) << "drawn whole again\n"
            << session.describe();
      } else {
        session.wait_for([](const VtermScreen&) { return false; }, milliseconds(300));
        EXPECT_EQ(process_state(drill), 'S');
      }
      EXPECT_TRUE(in_key_mode(session.modes()));
    } else {
      expect_away(session, drill, step.then == Where::kStopped ? 'T' : 'S', shell_modes);
    }
  }
  if (!replied) session.send(reply);
  ASSERT_TRUE(session.wait_for([&](const VtermScreen& s) {
    return text_at(s, 41, 8, reply) && cursor_at(s, 41 + columns_of(reply), 8);
  })) << session.describe();
  session.send(kEnter);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return text_at(s, 37, 10, kRight); }))
      << session.describe();
  session.send(kEnter);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) {
    return text_at(s, 30, 17, "Ваша оценка 5");
  })) << session.describe();
  session.send(kEnter);
  ASSERT_TRUE(wait_state(drill, '?')) << "the drill has ended";
  ASSERT_TRUE(session.wait_for(shell_prompt_shown)) << session.describe();
  EXPECT_EQ(mode_changes(shell_modes, session.modes()), "");
  // The terminal was asked its start-up questions once, when the drill
  // first had it, however often it came and went.
  std::size_t asked = 0;
  for (std::size_t at = session.transcript().find(kCursorQuery); at != std::string::npos;
       at = session.transcript().find(kCursorQuery, at + 1)) {
    ++asked;
  }
  EXPECT_EQ(asked, 1u);
  session.send(std::string("exit") + kEnter);
  const auto status = session.wait_exit();
  ASSERT_TRUE(status.has_value()) << session.describe();
}

INSTANTIATE_TEST_SUITE_P(JobControl, JobControl, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
