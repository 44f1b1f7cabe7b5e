// Runs a program in a pseudo-terminal whose screen is a libvterm emulator:
// keystrokes go in through the master side, everything the program writes is
// fed to the emulator, and the emulator's answers (cursor reports) go back to
// the program as a real terminal's would. Every wait has a deadline, and a
// session that is destroyed with its child still running kills the child.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/terminal_kind.h"
#include "tests/e2e/vterm_screen.h"

namespace e2e {

using std::chrono::milliseconds;

// Long enough for a sanitizer build on a busy machine; a passing test never
// waits this long.
inline constexpr milliseconds kDefaultTimeout{10000};

struct ExitStatus {
  bool exited = false;  // false: ended by a signal
  int code = -1;
  int signal = 0;
};
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

// Built into the tests of a Windows program under Wine (E2E_UNDER_WINE).
#if defined(E2E_UNDER_WINE)
inline constexpr bool kUnderWine = true;
#else
inline constexpr bool kUnderWine = false;
#endif

struct SessionOptions {
  int cols = 80;
  int rows = 25;
  std::vector<std::string> args;
  // The program runs as a shell's foreground job: in a process group of its
  // own in the terminal's session, so that a stop stops it. The "shell" is
  // a process that waits for it and ends as it ended.
  bool as_job = false;
  // False for a terminal that never answers a query: what the emulator
  // answers is dropped.
  bool answers = true;
  // Wine's console leaves the terminal in canonical mode with echo for a
  // while after the program has drawn its first screen: bytes typed then
  // are echoed by the terminal and Enter arrives as a line feed. With this
  // set, the first keystroke waits (up to a second) until the terminal is
  // out of canonical mode.
  bool await_key_mode = kUnderWine;
  // Above 0, the terminal's answers reach the program one byte at a time,
  // this far apart, as over a slow link.
  milliseconds answer_gap{0};
  // Not empty: the terminal's answers are held until the program has
  // written this (the start of its way out, say), then sent at once.
  std::string answers_after{};
  // NAME=value entries added to the program's environment, each replacing
  // the variable of that name (TERM=xterm-256color and LANG=C.UTF-8 unless
  // given here).
  std::vector<std::string> env{};
  // The terminal's own kind: the single-byte character set it shows text
  // in (empty: UTF-8), and whether it erases in the background colour.
  std::string charset{};
  bool back_colour_erase = true;
  // The pty reports no size (0x0), as a serial line or a pty nobody sized
  // does; the emulator still has cols x rows.
  bool no_size = false;
};

class PtySession {
 public:
  using Condition = std::function<bool(const VtermScreen&)>;

  PtySession(const std::string& program, const SessionOptions& options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Every answer of the terminal so far has reached the program.
  bool answers_delivered() const { return replies_.empty(); }

  // Empty when the child runs; otherwise why it could not be started.
  const std::string& error() const { return error_; }
  pid_t pid() const { return pid_; }

  void send(std::string_view bytes);
  // Pumps the program's output into the screen until cond holds (true), the
  // deadline passes or the program has ended with cond still false (false).
  bool wait_for(const Condition& cond, milliseconds timeout = kDefaultTimeout);
  // The exit status once the program has ended and its output is on the
  // screen; nothing when it is still running at the deadline.
  std::optional<ExitStatus> wait_exit(milliseconds timeout = kDefaultTimeout);

  void send_signal(int signal);
  // The program itself, also when it runs as a job (the terminal's
  // foreground process group is its own).
  pid_t program_pid() const;
  void resize(int cols, int rows);
  // While paused, nothing the program writes is read: the terminal takes
  // nothing, as a stalled link or a terminal stopped by flow control.
  void pause_reading(bool paused) { paused_ = paused; }
  // The same for a terminal that forgets what it showed when it is resized:
  // the emulator is reset before the program hears of the new size, so only
  // a redraw brings anything back.
  void resize_and_clear(int cols, int rows);

  const VtermScreen& screen() const { return screen_; }
  // Everything the program wrote, as raw bytes.
  const std::string& transcript() const { return transcript_; }
  // The terminal's modes before the program started, and now.
  const termios& modes_at_start() const { return modes_at_start_; }
  termios modes() const;
  // Bytes typed (or answered) that nobody has read: what a shell started
  // after the program would read.
  int unread_input() const;
  // Sets the terminal's modes, as a shell does while a job is stopped.
  void set_modes(const termios& modes);
  // The screen and the tail of the transcript, for failure messages.
  std::string describe() const;

 private:
  bool start(const std::string& program, const SessionOptions& options);
  bool drain();
  void reap(bool block);
  void write_all(std::string_view bytes);
  void pass_replies();
  void pass_due_reply();
  void set_size(int cols, int rows, bool clear);

  VtermScreen screen_;
  TerminalKind kind_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  termios modes_at_start_{};
  std::string transcript_;
  std::string error_;
  bool answers_ = true;
  milliseconds answer_gap_{0};
  std::string answers_after_;
  std::string replies_;  // answers not passed on yet (with a gap, or held)
  std::chrono::steady_clock::time_point next_reply_{};
  bool await_key_mode_ = false;
  bool paused_ = false;
};

// One line per terminal mode field that differs; empty when they are equal.
std::string mode_changes(const termios& before, const termios& after);

}  // namespace e2e
