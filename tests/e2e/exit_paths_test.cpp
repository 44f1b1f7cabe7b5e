// Every way the program ends leaves the terminal as it was found: the modes
// of the pseudo-terminal as before the start, and, after the last text it
// drew, the colours, the cursor, the line wrap and the keypad switched back.
// Endings by a signal must still end by that signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "tests/e2e/drill_screen.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/process_usage.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

// What the program sends that a terminal keeps after the program has gone.
enum Mode { kColours, kCursorShown, kAutowrap, kKeypad, kModeCount };
constexpr std::array<const char*, kModeCount> kModeNames = {
    "colours (SGR)", "cursor visibility (DECTCEM)", "line wrap (DECAWM)",
    "keypad mode (DECKPAM/DECKPNM)"};

struct Switch {
  Mode mode;
  bool restores;  // back to the terminal's own state
};

std::optional<Switch> classify(std::string_view seq) {
  if (seq == "\x1b>" || seq == "\x1b=") return Switch{kKeypad, seq == "\x1b>"};
  if (seq == "\x1b[?25h" || seq == "\x1b[?25l") return Switch{kCursorShown, seq.back() == 'h'};
  if (seq == "\x1b[?7h" || seq == "\x1b[?7l") return Switch{kAutowrap, seq.back() == 'h'};
  if (seq.size() >= 3 && seq[1] == '[' && seq.back() == 'm') {
    const std::string_view params = seq.substr(2, seq.size() - 3);
    return Switch{kColours, params.empty() || params == "0"};
  }
  return std::nullopt;
}

// The length of the escape sequence at bytes[0] == ESC: a CSI with its
// parameters up to the final byte, or ESC and one more byte.
std::size_t sequence_length(std::string_view bytes) {
  if (bytes.size() < 2) return bytes.size();
  if (bytes[1] != '[') return 2;
  std::size_t i = 2;
  while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7E)) ++i;
  return i < bytes.size() ? i + 1 : i;
}

bool is_drawn_text(char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; }

// Empty when every mode is switched back after the last text drawn;
// otherwise what is not.
std::string modes_left_changed(std::string_view transcript) {
  std::array<std::optional<bool>, kModeCount> last{};
  for (std::size_t i = 0; i < transcript.size();) {
    if (transcript[i] != '\x1b') {
      if (is_drawn_text(transcript[i])) last.fill(std::nullopt);
      ++i;
      continue;
    }
    const std::size_t len = sequence_length(transcript.substr(i));
    if (const auto sw = classify(transcript.substr(i, len))) last[sw->mode] = sw->restores;
    i += len;
  }
  std::string problems;
  for (int m = 0; m < kModeCount; ++m) {
    if (!last[m]) problems += std::string(kModeNames[m]) + ": not reset after the last text\n";
    if (last[m] == false) problems += std::string(kModeNames[m]) + ": left changed\n";
  }
  return problems;
}

// The last bytes of every way out.
constexpr std::string_view terminal_reset = "\x1b[0m\x1b[?25h\x1b[?7h\x1b>";

bool same_end(const ExitStatus& a, const ExitStatus& b) {
  return a.exited == b.exited && (a.exited ? a.code == b.code : a.signal == b.signal);
}

ExitStatus exit_code(int code) { return {true, code, 0}; }
ExitStatus killed_by(int signal) { return {false, -1, signal}; }

// Before the way out: the terminal is in the program's key mode, so that
// putting it back is something to check.
void expect_modes_changed(const PtySession& session) {
  EXPECT_NE(mode_changes(session.modes_at_start(), session.modes()), "")
      << "the program should have switched the terminal to key mode";
  EXPECT_NE(session.transcript().find("\x1b="), std::string::npos)
      << "the program should have switched the keypad to application mode";
}

// What the program wrote. Under qemu-user, a signal that ends the program
// with a core dump is followed by a line of qemu's own, which is left out.
std::string program_transcript(const PtySession& session) {
  std::string t = session.transcript();
#if defined(E2E_UNDER_QEMU)
  const std::size_t qemu = t.rfind("qemu: uncaught target signal ");
  if (qemu != std::string::npos && t.find("\r\n", qemu) == t.size() - 2) t.erase(qemu);
#endif
  return t;
}

// The row after the lowest one that shows something (text, or a colour of
// its own); 1 when nothing is shown.
int row_below_drawing(const VtermScreen& s) {
  for (int row = s.rows(); row >= 1; --row) {
    for (int col = 1; col <= s.cols(); ++col) {
      const Cell c = s.cell(col, row);
      if (c.text != " " || c.bg != Colour{} || c.reverse) return row + 1;
    }
  }
  return 1;
}

// Beyond this many cells the screen is not searched (a terminal larger than
// the console's coordinates).
constexpr long kMostSearchedCells = 1000000;

void expect_left_as_found(PtySession& session, const ExitStatus& expected) {
  const auto status = session.wait_exit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.describe();
  EXPECT_TRUE(same_end(*status, expected))
      << "ended with " << *status << ", expected " << expected << "\n"
      << session.describe();
  EXPECT_EQ(mode_changes(session.modes_at_start(), session.modes()), "");
  EXPECT_EQ(modes_left_changed(program_transcript(session)), "") << session.describe();
  // Every answer of the terminal has been given before the signal or the
  // keys: one the program left behind is there for the shell to read.
  EXPECT_EQ(session.unread_input(), 0) << "left for the shell";
  // Every way out, a death by a signal too, leaves the shell's prompt below
  // the drawing (and below a report written after it).
  const VtermScreen& s = session.screen();
  if (static_cast<long>(s.cols()) * s.rows() <= kMostSearchedCells) {
    const int below = std::min(row_below_drawing(s), s.rows());
    EXPECT_TRUE(s.cursor().col == 1 && s.cursor().row >= below)
        << "the cursor below the drawing\n"
        << session.describe();
  }
}

bool cyan_at(const VtermScreen& s, int col, int row) {
  return s.cell(col, row).bg == Colour::indexed(kAnsiCyan);
}

// An example is asked: "a*b=" at (37, 8) in the cyan window.
bool example_shown(const VtermScreen& s) {
  const std::string t = s.text(37, 8, 4);
  return t.size() == 4 && t[1] == '*' && t[3] == '=' && cyan_at(s, 37, 8);
}

struct WayOut {
  const char* name;
  bool at_example;  // else at the first prompt
  int signal;       // sent to the process; 0: keys are typed instead
  const char* keys;
  ExitStatus expected;
};

const WayOut kDrillWaysOut[] = {
    {"SigtermAtPrompt", false, SIGTERM, nullptr, killed_by(SIGTERM)},
    {"SighupAtPrompt", false, SIGHUP, nullptr, killed_by(SIGHUP)},
    {"SigtermAtExample", true, SIGTERM, nullptr, killed_by(SIGTERM)},
    {"SighupAtExample", true, SIGHUP, nullptr, killed_by(SIGHUP)},
    {"CtrlCAtExample", true, 0, keys::kCtrlC, killed_by(SIGINT)},
    {"RunTimeErrorAtExample", true, 0, "x\r", exit_code(106)},
    {"NormalEnd", false, 0, "0\r\r", exit_code(0)},
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class DrillWayOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(DrillWayOut, LeavesTheTerminalAsFound) {
  E2E_SKIP_UNDER_WINE(
      "the terminal and its modes are Wine's console's, and POSIX signals reach Wine's loader, not "
      "the program");
  const WayOut& way = GetParam();
  PtySession session(TABLEDRILL_EXE);
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return s.text(1, 1, 27) == kPrompt; }))
      << session.describe();
  if (way.at_example) {
    session.send("1\r");
    ASSERT_TRUE(session.wait_for(example_shown)) << session.describe();
  }
  expect_modes_changed(session);

  if (way.signal != 0) {
    session.send_signal(way.signal);
  } else {
    session.send(way.keys);
  }
  expect_left_as_found(session, way.expected);
}

INSTANTIATE_TEST_SUITE_P(Drill, DrillWayOut, ::testing::ValuesIn(kDrillWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

// A death after a stop and continue (outside job control the stop is not
// taken, and the drill takes the terminal back at once): the drawing then
// is the one after the continue, and the cursor still goes below it.
TEST(WayOutAfterAStop, TheCursorGoesBelowTheDrawingAgain) {
  E2E_SKIP_UNDER_WINE("POSIX signals reach Wine's loader, not the program");
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    PtySession session(TABLEDRILL_EXE);
    ASSERT_EQ(session.error(), "");
    ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return s.text(1, 1, 27) == kPrompt; }))
        << session.describe();
    session.send("1\r");
    ASSERT_TRUE(session.wait_for(example_shown)) << session.describe();
    // A continue sent before the stop is taken would cancel it.
    const std::size_t before = session.transcript().size();
    session.send_signal(SIGTSTP);
    ASSERT_TRUE(session.wait_for([&](const VtermScreen&) {
      return session.transcript().find(terminal_reset, before) != std::string::npos;
    })) << session.describe();
    // Drawn again after the continue, the cursor back at the reply: the
    // screen is cleared first, so that a drawing the continue makes is
    // never one cleared after it.
    session.resize_and_clear(80, 25);
    session.send_signal(SIGCONT);
    ASSERT_TRUE(session.wait_for([](const VtermScreen& s) {
      return example_shown(s) && cursor_at(s, 41, 8);
    })) << session.describe();
    session.send_signal(signal);
    expect_left_as_found(session, killed_by(signal));
  }
}

// A terminal whose answers come only once the program's way out has begun
// (its reset written), as over a slow link when the program ends at once:
// they are taken before the terminal's modes go back, so nothing of them is
// echoed after the reset or left for the shell.
class LateAnswersWayOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(LateAnswersWayOut, NothingOfThemIsEchoedOrLeft) {
  E2E_SKIP_UNDER_WINE("the terminal and its modes are Wine's console's");
  const WayOut& way = GetParam();
  SessionOptions options;
  options.answers_after = terminal_reset;
  PtySession session(TABLEDRILL_EXE, options);
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return s.text(1, 1, 27) == kPrompt; }))
      << session.describe();
  EXPECT_FALSE(session.answers_delivered()) << "the answers are held";
  if (way.signal != 0) {
    session.send_signal(way.signal);
  } else {
    session.send(way.keys);
  }
  expect_left_as_found(session, way.expected);
  EXPECT_TRUE(session.answers_delivered()) << "the answers came after the reset";
  const std::string t = session.transcript();
  const std::size_t reset = t.rfind(terminal_reset);
  ASSERT_NE(reset, std::string::npos);
  EXPECT_EQ(t.find('[', reset + terminal_reset.size()), std::string::npos)
      << "echoed after the reset\n" << session.describe();
}

const WayOut kLateWaysOut[] = {
    {"Sigterm", false, SIGTERM, nullptr, killed_by(SIGTERM)},
    {"CtrlC", false, 0, keys::kCtrlC, killed_by(SIGINT)},
    {"NormalEnd", false, 0, "0\r\r", exit_code(0)},
};

INSTANTIATE_TEST_SUITE_P(Drill, LateAnswersWayOut, ::testing::ValuesIn(kLateWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

// The paths real use takes: an odd standard input, every signal that ends a
// process by default, memory that runs out, a terminal larger than the
// console's coordinates, answers of the terminal that come split and late,
// keys typed before the program is up, Ctrl+C sent as a key sequence,
// Ctrl+\ typed. Each ends as stated and leaves the terminal as found. The
// program runs under a shell, which sets things up and then becomes it, or
// runs it and then the rest of a script.
bool shows_report(const VtermScreen& s, int code);

constexpr const char* kLongTypeAhead =
    "                                                                                "
    "                                                  1\r";

struct RealUse {
  const char* name;
  const char* setup = "";     // shell commands before the program
  const char* redirect = "";  // of the program's standard input
  const char* then = nullptr;  // the rest of the script; nullptr: exec the program
  int cols = 80;
  int rows = 25;
  bool no_size = false;            // the terminal reports 0x0
  milliseconds answer_gap{0};      // the terminal's answers byte by byte, this far apart
  const char* typed_ahead = nullptr;  // typed at once, before the program is up
  bool plays = false;  // one example answered right (the count typed ahead, or "1")
  bool count_after = false;  // "1" typed at the prompt though something was typed ahead
  int signal = 0;      // sent at the prompt (or after the example); -1, -2: SIGRTMIN, SIGRTMAX
  const char* keys = nullptr;  // typed then
  ExitStatus expected{};
  int report = 0;        // the run-time error on screen; 0: none
  bool no_asan = false;  // a limit on memory that AddressSanitizer's own needs break
  int grow_to_cols = 0;  // the terminal widened to this many columns at the prompt
  int resize_cols = 0;   // the emulator wiped and resized to this once the prompt is up
  int resize_rows = 0;
};

// A standard input that ends when the terminal is resized: a writer that
// holds a FIFO open until the resize's SIGWINCH, which reaches it with the
// program (no job control here: both are in the terminal's foreground group).
constexpr const char* kInputEndingAtAResize =
    "f=/tmp/tabledrill-fifo-$$; rm -f \"$f\"; mkfifo \"$f\" || exit 99;"
    "(rm -f \"$f\"; trap 'exit 0' WINCH; while :; do sleep 0.02; done) > \"$f\" &";

const RealUse kRealUses[] = {
    // The read fails: 6 for a closed descriptor, 5 for a directory.
    {.name = "StdinClosed", .redirect = "<&-", .expected = exit_code(6), .report = 6},
    {.name = "StdinADirectory", .redirect = "< /", .expected = exit_code(5), .report = 5},
    // An empty file: every reply is empty, and the drill ends by itself.
    {.name = "StdinEmpty", .redirect = "< /dev/null", .expected = exit_code(0)},
    // A pipe that ends while the terminal is resized: the drill still ends
    // by itself, its last screen drawn at the new size.
    {.name = "StdinEndsWhileResized", .setup = kInputEndingAtAResize, .redirect = "< \"$f\"",
     .expected = exit_code(0), .resize_cols = 100, .resize_rows = 30},
    {.name = "Sigquit", .signal = SIGQUIT, .expected = killed_by(SIGQUIT)},
    {.name = "Sigabrt", .signal = SIGABRT, .expected = killed_by(SIGABRT)},
    {.name = "Sigalrm", .signal = SIGALRM, .expected = killed_by(SIGALRM)},
    {.name = "Sigusr1", .signal = SIGUSR1, .expected = killed_by(SIGUSR1)},
    {.name = "Sigusr2", .signal = SIGUSR2, .expected = killed_by(SIGUSR2)},
    {.name = "Sigprof", .signal = SIGPROF, .expected = killed_by(SIGPROF)},
    {.name = "Sigvtalrm", .signal = SIGVTALRM, .expected = killed_by(SIGVTALRM)},
    {.name = "Sigxcpu", .signal = SIGXCPU, .expected = killed_by(SIGXCPU)},
    {.name = "Sigxfsz", .signal = SIGXFSZ, .expected = killed_by(SIGXFSZ)},
    {.name = "Sigsys", .signal = SIGSYS, .expected = killed_by(SIGSYS)},
#ifdef SIGPOLL
    {.name = "Sigpoll", .signal = SIGPOLL, .expected = killed_by(SIGPOLL)},
#endif
#ifdef SIGSTKFLT
    {.name = "Sigstkflt", .signal = SIGSTKFLT, .expected = killed_by(SIGSTKFLT)},
#endif
#ifdef SIGPWR
    {.name = "Sigpwr", .signal = SIGPWR, .expected = killed_by(SIGPWR)},
#endif
    // The real-time signals: the first and the last (they are no constants).
    {.name = "SigrtFirst", .signal = -1, .expected = killed_by(-1)},
    {.name = "SigrtLast", .signal = -2, .expected = killed_by(-2)},
    // A million cells do not fit in 40 MB of address space.
    {.name = "OutOfMemory",
     .setup = "ulimit -v 40000;",
     .cols = 1000,
     .rows = 1000,
     .expected = exit_code(203),
     .report = 203,
     .no_asan = true},
    // The same in a resize, the buffer's own growth the allocation that
    // fails: 32767 columns of it (5 MB) do not fit in 8 MB of address space,
    // and the report goes into the buffer as it was.
    {.name = "OutOfMemoryOnAResize",
     .setup = "ulimit -v 8000;",
     .expected = exit_code(203),
     .report = 203,
     .no_asan = true,
     .grow_to_cols = 32767},
    // More than 32767 rows or columns: the console holds 32767 of them, and
    // the drill plays in them.
    {.name = "TallerThanTheConsole", .rows = 40000, .plays = true, .keys = "\r\r",
     .expected = exit_code(0)},
    {.name = "WiderThanTheConsole", .cols = 40000, .plays = true, .keys = "\r\r",
     .expected = exit_code(0)},
    // Standard error away from the terminal: the drawing is standard
    // output's, and so is the size asked of the terminal.
    {.name = "StderrToDevNull", .setup = "exec 2>/dev/null;", .plays = true, .keys = "\r\r",
     .expected = exit_code(0)},
    // A terminal that reports no size is taken as 80x25.
    {.name = "TerminalReportsNoSize", .no_size = true, .plays = true, .keys = "\r\r",
     .expected = exit_code(0)},
    // Every answer split, each byte later than the escape timeout.
    {.name = "AnswersSplitAndLate", .answer_gap = milliseconds(60), .plays = true,
     .keys = "\r\r", .expected = exit_code(0)},
    // "1" and Enter typed while the program is still starting.
    {.name = "TypedAhead", .setup = "sleep 0.3;", .typed_ahead = "1\r", .plays = true,
     .keys = "\r\r", .expected = exit_code(0)},
    // Enter alone typed ahead is Enter at the prompt, with nothing to take:
    // the reply goes on at the start of the next line.
    {.name = "EnterAloneTypedAhead", .setup = "sleep 0.3;", .typed_ahead = "\r", .plays = true,
     .count_after = true, .keys = "\r\r", .expected = exit_code(0)},
    // More typed ahead than one read takes (128 bytes): blanks, then the count.
    {.name = "TypedAheadPastOneRead", .setup = "sleep 0.3;", .typed_ahead = kLongTypeAhead,
     .plays = true, .keys = "\r\r", .expected = exit_code(0)},
    // Ctrl+C as the kitty protocol and modifyOtherKeys send it: the script
    // around the program ends with it.
    {.name = "CtrlCAsAKittyKey", .then = "echo AFTER", .keys = "\x1b[99;5u",
     .expected = killed_by(SIGINT)},
    {.name = "CtrlCAsAModifyOtherKeysKey", .then = "echo AFTER", .keys = "\x1b[27;5;99~",
     .expected = killed_by(SIGINT)},
    // Ignored since the start (a script's trap), it signals nobody that
    // takes it: the drill goes on in the terminal as it set it up.
    {.name = "CtrlCAsAKittyKeyIgnored", .setup = "trap '' INT;", .plays = true,
     .keys = "\x1b[99;5u\r\r", .expected = exit_code(0)},
    // Ctrl+\, the terminal's quit key: as a byte the terminal driver's
    // SIGQUIT, as a sequence the program's own. The driver's goes to the
    // whole job at once, and a shell around the program, dying of it, would
    // take the terminal away while the program still puts it back: here the
    // program is the job.
    {.name = "CtrlBackslash", .keys = "\x1c", .expected = killed_by(SIGQUIT)},
    {.name = "CtrlBackslashAsAKittyKey", .then = "echo AFTER", .keys = "\x1b[92;5u",
     .expected = killed_by(SIGQUIT)},
    {.name = "CtrlBackslashAsAModifyOtherKeysKey", .then = "echo AFTER",
     .keys = "\x1b[27;5;92~", .expected = killed_by(SIGQUIT)},
};

int signal_of(int signal) {
  if (signal == -1) return SIGRTMIN;
  if (signal == -2) return SIGRTMAX;
  return signal;
}

void PrintTo(const RealUse& use, std::ostream* out) { *out << use.name; }

// The example's factors read off the screen, the product typed, and the
// answer judged right.
void answer_right(PtySession& session) {
  ASSERT_TRUE(session.wait_for(example_shown)) << session.describe();
  const std::string t = session.screen().text(37, 8, 4);
  session.send(std::to_string((t[0] - '0') * (t[2] - '0')) + "\r");
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) {
    return s.screen_text().find(kRight) != std::string::npos;
  })) << session.describe();
  EXPECT_EQ(session.screen().screen_text().find(kWrong), std::string::npos) << session.describe();
}

class RealUseWayOut : public ::testing::TestWithParam<RealUse> {};

TEST_P(RealUseWayOut, EndsAsItShouldAndLeavesTheTerminalAsFound) {
  E2E_SKIP_UNDER_WINE("the terminal, its modes and signals are Wine's console's");
  const RealUse& use = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  if (use.no_asan) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
#endif
#if defined(E2E_UNDER_QEMU)
  if (use.no_asan) GTEST_SKIP() << "qemu-user needs more address space than the limit";
  if (std::string(use.name) == "SigrtFirst") {
    GTEST_SKIP() << "qemu-user keeps the first real-time signal for itself";
  }
#endif
  const std::string program = std::string("'") + TABLEDRILL_EXE + "' " + use.redirect;
  const std::string command = std::string("ulimit -c 0; ") + use.setup +
                              (use.then ? program + "; " + use.then : " exec " + program);
  PtySession session("/bin/sh", {.cols = use.cols,
                                 .rows = use.rows,
                                 .args = {"-c", command},
                                 .answer_gap = use.answer_gap,
                                 .no_size = use.no_size});
  ASSERT_EQ(session.error(), "");
  if (use.typed_ahead != nullptr) session.send(use.typed_ahead);
  if (use.report == 0 || use.grow_to_cols != 0) {
    ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return s.text(1, 1, 27) == kPrompt; }))
        << session.describe();
  }
  if (use.grow_to_cols != 0) session.resize(use.grow_to_cols, use.rows);
  if (use.report == 0) {
    // Waiting for a key is sleeping.
    const long before = cpu_ticks(session.program_pid());
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_LT(cpu_ticks(session.program_pid()) - before, 10);
  }
  if (use.resize_cols != 0) session.resize_and_clear(use.resize_cols, use.resize_rows);
  if (use.answer_gap.count() > 0) {
    ASSERT_TRUE(session.wait_for([&](const VtermScreen&) { return session.answers_delivered(); }))
        << session.describe();
  }
  if (use.plays) {
    if (use.typed_ahead == nullptr || use.count_after) session.send("1\r");
    answer_right(session);
    if (use.count_after) {
      EXPECT_EQ(session.screen().text(1, 2, 1), "1") << session.describe();
    }
  }
  if (use.signal != 0) session.send_signal(signal_of(use.signal));
  if (use.keys != nullptr) session.send(use.keys);
  ExitStatus expected = use.expected;
  expected.signal = signal_of(expected.signal);
  expect_left_as_found(session, expected);
  if (use.report != 0) {
    EXPECT_TRUE(shows_report(session.screen(), use.report)) << session.describe();
  }
  if (use.resize_cols != 0) {
    // Everything on the wiped emulator was drawn again after the resize.
    const VtermScreen& s = session.screen();
    EXPECT_EQ(s.cols(), use.resize_cols);
    EXPECT_TRUE(text_at(s, 1, 1, kPrompt)) << session.describe();
    EXPECT_TRUE(text_at(s, 30, 17, "Ваша оценка 5")) << session.describe();
  }
  EXPECT_EQ(session.screen().screen_text().find("AFTER"), std::string::npos) << session.describe();
  // With standard input no terminal nothing could read the terminal's
  // answers: it is asked nothing, and no answer is left for the shell.
  if (*use.redirect != '\0') {
    EXPECT_EQ(session.transcript().find("\x1b[6n"), std::string::npos) << session.describe();
  }
}

INSTANTIATE_TEST_SUITE_P(RealUse, RealUseWayOut, ::testing::ValuesIn(kRealUses),
                         [](const auto& info) { return std::string(info.param.name); });

// "Runtime error <code> at $" and eight hex digits, somewhere on the screen.
bool shows_report(const VtermScreen& s, int code) {
  const std::string head = "Runtime error " + std::to_string(code) + " at $";
  for (int row = 1; row <= s.rows(); ++row) {
    const std::string line = s.row_text(row);
    const std::size_t at = line.find(head);
    if (at == std::string::npos) continue;
    const std::string digits = line.substr(at + head.size());
    return digits.size() == 8 && digits.find_first_not_of("0123456789ABCDEF") == std::string::npos;
  }
  return false;
}

struct ChildFault {
  const char* kind;  // a fault child kind that starts the console first
  ExitStatus expected;
  int report;  // the run-time error on screen; 0: none
};

const ChildFault kChildFaults[] = {
    {"console-nullwrite", exit_code(216), 216},
    {"console-declined", killed_by(SIGSEGV), 0},
// The foreign stack is set up in x86-64 code; the programs under qemu are
// of other processors.
#if defined(__x86_64__) && !defined(E2E_UNDER_QEMU)
    {"console-foreign", killed_by(SIGSEGV), 0},
#endif
};

void PrintTo(const ChildFault& fault, std::ostream* out) { *out << fault.kind; }

class FaultWayOut : public ::testing::TestWithParam<ChildFault> {};

// The child waits for a key in a cyan window, with the terminal in key mode
// as in the drill, and faults once the key comes.
TEST_P(FaultWayOut, LeavesTheTerminalAsFound) {
  E2E_SKIP_UNDER_WINE(
      "the terminal and its modes are Wine's console's, and POSIX signals reach Wine's loader, not "
      "the program");
  const ChildFault& fault = GetParam();
  // A child that dies by its fault leaves no core file behind.
  PtySession session("/bin/sh", {.args = {"-c", std::string("ulimit -c 0; exec '") +
                                                    FAULT_CHILD_EXE + "' " + fault.kind}});
  ASSERT_EQ(session.error(), "");
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) {
    return s.text(30, 5, 5) == "ready" && cyan_at(s, 30, 5);
  })) << session.describe();
  expect_modes_changed(session);

  session.send("k");
  expect_left_as_found(session, fault.expected);
  if (fault.report != 0) {
    EXPECT_TRUE(shows_report(session.screen(), fault.report)) << session.describe();
  } else {
    EXPECT_EQ(session.screen().screen_text().find("Runtime error"), std::string::npos)
        << session.describe();
  }
}

INSTANTIATE_TEST_SUITE_P(FaultChild, FaultWayOut, ::testing::ValuesIn(kChildFaults),
                         [](const auto& info) {
                           std::string name = info.param.kind;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace e2e
