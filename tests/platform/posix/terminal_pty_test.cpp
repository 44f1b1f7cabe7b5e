// The terminal side end to end through a pseudo-terminal: size, the start-up
// queries, keys typed during them, key records from legacy and kitty
// sequences, drawing, redirected input, the terminal put back at exit, and
// the order of the backend's loop: present, then wait.
// The program side runs in a fresh exec of this test binary, so the backend
// starts from nothing as it does in the real program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/console_input.h"
#include "platform/console_screen.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/process.h"

namespace platform {
namespace {

constexpr const char* kChildEnv = "TABLEDRILL_PTY_CHILD";
constexpr int kAllWell = 3;
constexpr int kFailed = 1;

long now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// Reads from fd until `until` shows up (or, when empty, until end of input),
// with a deadline so that the test never hangs.
bool read_until(int fd, std::string& got, const std::string& until, long deadline) {
  while (now_ms() < deadline) {
    if (!until.empty() && got.find(until) != std::string::npos) return true;
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, 50) <= 0) continue;
    char buf[512];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return until.empty();
    got.append(buf, static_cast<std::size_t>(n));
  }
  return false;
}

// The program side: runs only in the exec'd child, on the pty, and ends with
// kAllWell. A check that fails there says which in words on standard error,
// the pty whose bytes the parent shows when the test fails.
int failed(std::string_view what) {
  const std::string line = "pty child: " + std::string(what) + "\r\n";
  // Nothing more can be told when even this write fails.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  return kFailed;
}

bool next_record(InputRecord& r, long deadline) {
  while (now_ms() < deadline) {
    std::uint32_t count = 0;
    if (!GetNumberOfConsoleInputEvents(0, &count)) return false;
    std::uint32_t read = 0;
    if (count > 0 && ReadConsoleInputA(0, &r, 1, &read) && read == 1) return true;
    Sleep(50);
  }
  return false;
}

// The presses of the next records up to and including `last`, as their
// characters (or '#' and the scan code for keys without one).
std::string presses_until(char last, long deadline) {
  std::string got;
  InputRecord r{};
  while (next_record(r, deadline)) {
    if (!r.KeyEvent.bKeyDown) continue;
    const char ch = static_cast<char>(r.KeyEvent.AsciiChar);
    got += ch != 0 ? std::string(1, ch) : "#" + std::to_string(r.KeyEvent.wVirtualScanCode);
    if (ch == last) break;
  }
  return got;
}

// Nothing waits for the terminal's answers: the cursor is assumed at the
// top-left until its answer comes in with the keys.
int legacy_child() {
  ScreenBufferInfo info{};
  if (!GetConsoleScreenBufferInfo(1, &info) || info.dwSize.X != 40 || info.dwSize.Y != 12 ||
      info.dwCursorPosition.X != 0 || info.dwCursorPosition.Y != 0) {
    return failed("the buffer is not 40x12 with the cursor at the top-left");
  }
  std::uint32_t n = 0;
  const std::uint16_t attr = 0x1E;
  if (!WriteConsoleOutputCharacterA(1, "\x8c", 1, {0, 11}, &n) ||
      !WriteConsoleOutputAttribute(1, &attr, 1, {0, 11}, &n)) {
    return failed("the bottom-left cell could not be written");
  }
  const long deadline = now_ms() + 10000;
  // The 7 was typed before the answers: a key, not lost, not echoed.
  if (presses_until('7', deadline) != "7")
    return failed("the 7 typed during the queries is not the first key");
  // The cursor's answer came after it: the cursor, not yet placed by the
  // program, is where the terminal said.
  if (!GetConsoleScreenBufferInfo(1, &info) || info.dwCursorPosition.X != 9 ||
      info.dwCursorPosition.Y != 4) {
    return failed("the cursor is not at column 10 of row 5, where the answer put it");
  }
  // The parent types the rest once it has seen the cell drawn by this flush.
  Sleep(60000);
  std::uint32_t count = 0;
  if (!GetNumberOfConsoleInputEvents(0, &count) || count == 0)
    return failed("no key record after the wait");
  // Control keys, Left, a Cyrillic letter in UTF-8 (code page 866 0xA6),
  // and Enter as CR.
  if (presses_until('\r', deadline) != "8\x13\x19\x1a\x1c\x11#75\xa6\r")
    return failed("the control keys, Left, the letter and Enter did not come as typed");
  return kAllWell;
}

// Alt held, keypad 6 and 5, Alt released, all with real releases.
int kitty_child() {
  // The program's interrupt handling: the terminal put back on the way out.
  SetUnhandledExceptionFilter([](ExceptionPointers*) -> std::int32_t { return 0; });
  ScreenBufferInfo info{};
  if (!GetConsoleScreenBufferInfo(1, &info)) return failed("no screen buffer information");
  Sleep(60000);
  const long deadline = now_ms() + 10000;
  std::string seen;
  InputRecord r{};
  while (next_record(r, deadline)) {
    const KeyEventRecord& k = r.KeyEvent;
    seen += (k.bKeyDown ? "+" : "-") + std::to_string(k.wVirtualKeyCode) + ":" +
            std::to_string(k.wVirtualScanCode) +
            ((k.dwControlKeyState & kLeftAltPressed) ? "a " : " ");
    if (k.wVirtualKeyCode == 18 && !k.bKeyDown) break;
  }
  if (seen != "+18:56a +102:77a -102:77a +101:76a -101:76a -18:56 ")
    return failed("Alt with keypad 6 and 5 did not come as its presses and releases");
  // Tells the parent, which then presses Ctrl+C: that ends the wait below.
  std::uint32_t n = 0;
  if (!WriteConsoleOutputCharacterA(1, "K", 1, {0, 0}, &n))
    return failed("the cell that calls for Ctrl+C could not be written");
  next_record(r, now_ms() + 10000);
  return failed("Ctrl+C did not interrupt the wait");
}

// A terminal that named itself xterm: ESC and 7 in one read are Escape and
// then 7. The way out is a normal end, or Ctrl+C, which xterm sends as a
// sequence in modifyOtherKeys mode and which still interrupts.
int xterm_child(bool interrupted) {
  SetUnhandledExceptionFilter([](ExceptionPointers*) -> std::int32_t { return 0; });
  ScreenBufferInfo info{};
  if (!GetConsoleScreenBufferInfo(1, &info)) return failed("no screen buffer information");
  Sleep(60000);
  const long deadline = now_ms() + 10000;
  std::string seen;
  InputRecord r{};
  for (int records = 0; records < 4 && next_record(r, deadline); ++records) {
    seen += (r.KeyEvent.bKeyDown ? "+" : "-") + std::to_string(r.KeyEvent.AsciiChar) + " ";
  }
  if (seen != "+27 -27 +55 -55 ") return failed("ESC 7 did not come as Escape and then 7");
  if (!interrupted) return kAllWell;
  std::uint32_t n = 0;
  if (!WriteConsoleOutputCharacterA(1, "K", 1, {0, 0}, &n))
    return failed("the cell that calls for Ctrl+C could not be written");
  next_record(r, now_ms() + 10000);
  return failed("Ctrl+C sent as a sequence did not interrupt the wait");
}

// Standard input is a pipe: each byte a key, then the end.
int pipe_child() {
  const std::string keys = presses_until('\0', now_ms() + 10000);
  std::uint32_t count = 9;
  const bool ended =
      !GetNumberOfConsoleInputEvents(0, &count) && GetLastError() == kErrorHandleEof && count == 0;
  if (keys != "ab\r\r") return failed("the piped keys are not a, b and two Enters");
  return ended ? kAllWell : failed("the piped input did not end after its keys");
}

// A plain read of the console input: the characters of the keys, never the
// terminal's answers, whenever these come.
int raw_read_child() {
  ScreenBufferInfo info{};
  if (!GetConsoleScreenBufferInfo(1, &info)) return failed("no screen buffer information");
  char bytes[16] = {};
  std::uint32_t n = 0;
  if (!ReadFile(0, bytes, sizeof bytes, &n)) return failed("the plain read of the console failed");
  return std::string(bytes, n) == "x" ? kAllWell
                                      : failed("the plain read did not give the x typed, alone");
}

// The backend's loop: present, then wait. Each child draws one cell and then
// waits for keys; what the parent sees while the child waits was drawn
// before the wait began.
constexpr int kTypedAhead = 300;

// The presses of the next `count` records, as their characters.
std::string presses(int count, long deadline) {
  std::string got;
  InputRecord r{};
  while (static_cast<int>(got.size()) < count && next_record(r, deadline)) {
    if (r.KeyEvent.bKeyDown) got += static_cast<char>(r.KeyEvent.AsciiChar);
  }
  return got;
}

std::string typed_ahead() {
  std::string keys;
  for (int i = 0; i < kTypedAhead; ++i) keys += static_cast<char>('a' + i % 26);
  return keys;
}

int loop_child(const std::string& scenario) {
  std::uint32_t n = 0;
  if (!WriteConsoleOutputCharacterA(1, "B", 1, {3, 2}, &n))
    return failed("the cell could not be written");
  const long deadline = now_ms() + 10000;
  // The first wait: the cell must be on the terminal while it lasts.
  Sleep(60000);
  if (scenario == "loop-typeahead")
    return presses(kTypedAhead, deadline) == typed_ahead()
               ? kAllWell
               : failed("the keys typed ahead did not all come, in order");
  if (presses(1, deadline) != "1") return failed("the key after the first wait is not 1");
  if (scenario == "loop-draw") return kAllWell;
  if (scenario == "loop-moved") {
    // A last change and a cursor placed elsewhere, then the exit.
    if (!WriteConsoleOutputCharacterA(1, "C", 1, {5, 0}, &n)) return 54;
    return SetConsoleCursorPosition(1, {7, 2}) ? kAllWell : 55;
  }
  // A second wait with nothing changed.
  Sleep(60000);
  return presses(1, deadline) == "2" ? kAllWell : failed("the key after the second wait is not 2");
}

// Text written straight to the terminal after a drawing (standard error
// is the same terminal), the last of it without a line end.
int through_child() {
  std::uint32_t n = 0;
  if (!WriteConsoleOutputCharacterA(1, "B", 1, {3, 2}, &n))
    return failed("the cell could not be written");
  if (!SetConsoleCursorPosition(1, {0, 0})) return failed("the cursor could not be set");
  if (!WriteFile(2, "oops\n", 5, &n) || n != 5)
    return failed("the line to standard error was not written whole");
  if (!WriteFile(2, "no end", 6, &n) || n != 6)
    return failed("the text without a line end was not written whole");
  // Moves the model's cursor alone: not drawn over the text above.
  if (!SetConsoleCursorPosition(1, {5, 1})) return failed("the cursor could not be moved");
  return kAllWell;
}

// The console's size for the terminal's, as "size:COLSxROWS" wants it, all
// of it the visible window.
int size_child(const std::string& wanted) {
  ScreenBufferInfo info{};
  if (!GetConsoleScreenBufferInfo(1, &info)) return 70;
  const std::string got = std::to_string(info.dwSize.X) + "x" + std::to_string(info.dwSize.Y);
  if (got != wanted) return 71;
  const SmallRect& w = info.srWindow;
  const bool whole = w.Left == 0 && w.Top == 0 && w.Right == info.dwSize.X - 1 &&
                     w.Bottom == info.dwSize.Y - 1;
  return whole ? kAllWell : 72;
}

// The program side of a session, run in place of the tests when the test
// binary is started again as the program.
int run_child(const std::string& scenario) {
  if (scenario == "legacy") return legacy_child();
  if (scenario == "kitty") return kitty_child();
  if (scenario == "pipe") return pipe_child();
  if (scenario == "xterm-exit") return xterm_child(false);
  if (scenario == "xterm-interrupt") return xterm_child(true);
  if (scenario == "raw") return raw_read_child();
  if (scenario == "through") return through_child();
  if (scenario.starts_with("size:")) return size_child(scenario.substr(5));
  if (scenario.starts_with("loop-")) return loop_child(scenario);
  return failed("no such scenario: " + scenario);
}

// Whether the pty keeps its quit and suspend characters (Ctrl+\, Ctrl+Z).
enum class JobKeys { kAsSet, kUndefined };

// The test binary run again as the program, on a pty of 40x12 (or of the
// size given); in_fd, when set, is its standard input instead of the pty.
class PtyChild {
 public:
  explicit PtyChild(const char* scenario, int in_fd = -1, JobKeys job_keys = JobKeys::kAsSet,
                    winsize ws = {12, 40, 0, 0}) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0 || ioctl(slave_, TIOCSWINSZ, &ws) != 0 || tcgetattr(slave_, &found_) != 0)
      return;
    if (job_keys == JobKeys::kUndefined) {
      found_.c_cc[VQUIT] = _POSIX_VDISABLE;
      found_.c_cc[VSUSP] = _POSIX_VDISABLE;
      if (tcsetattr(slave_, TCSANOW, &found_) != 0) return;
    }
    pid_ = fork();
    if (pid_ != 0) return;
    // The pty becomes the child's controlling terminal with the child in its
    // foreground, as a shell's job is: job control then acts as it does there.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(in_fd >= 0 ? in_fd : slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    setenv(kChildEnv, scenario, 1);
    unsetenv("SSH_TTY");
    // The bytes expected are those for a terminal with the 16 colours and
    // back colour erase, in UTF-8.
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    execl(PTY_CHILD_EXE, "platform_tests", nullptr);
    _exit(127);
  }
  ~PtyChild() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0; }
  bool read_until(const std::string& until) {
    return platform::read_until(master_, got_, until, now_ms() + 10000);
  }
  void signal(int signo) { kill(pid_, signo); }
  void type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The exit code, minus the signal that ended it, or -1 when it did not end
  // in time.
  int wait_end() {
    const long deadline = now_ms() + 10000;
    int status = 0;
    while (now_ms() < deadline) {
      platform::read_until(master_, got_, "\x01", now_ms() + 50);
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        platform::read_until(master_, got_, "", now_ms() + 100);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      }
    }
    return -1;
  }
  const std::string& got() const { return got_; }
  // What the program wrote after `marker`.
  std::string after(const std::string& marker) const {
    const std::size_t at = got_.find(marker);
    return at == std::string::npos ? "<no " + marker + ">" : got_.substr(at + marker.size());
  }
  std::string mode_changes() const {
    termios now{};
    tcgetattr(slave_, &now);
    std::string out;
    if (now.c_lflag != found_.c_lflag) out += "c_lflag ";
    if (now.c_iflag != found_.c_iflag) out += "c_iflag ";
    if (std::memcmp(now.c_cc, found_.c_cc, sizeof now.c_cc) != 0) out += "c_cc ";
    return out;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  termios found_{};
  std::string got_;
};

// The last n bytes of s (all of it when shorter).
std::string last_bytes(const std::string& s, std::size_t n) {
  return s.substr(s.size() - std::min(s.size(), n));
}

constexpr const char* kQueries = "\x1b[?u\x1b[6n\x1b[>0q\x1b[>c\x1b[c\x1b=";
constexpr const char* kExitReset = "\x1b[0m\x1b[?25h\x1b[?7h\x1b>";

// Without the kitty protocol: keys from legacy sequences, typed-ahead keys
// kept, the terminal put back at the end.
TEST(TerminalPty, LegacyTerminal) {
  PtyChild child("legacy", -1, JobKeys::kUndefined);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.read_until(kQueries)) << child.got();
  child.type("7\x1b[5;10R\x1b[?62;22c");
  const std::string cell = "\x1b[12H\x1b[0;93;44m\xd0\x9c\x1b[H";
  ASSERT_TRUE(child.read_until(cell)) << child.got();
  // Ctrl+S, Ctrl+Y and Ctrl+Q are keys, not flow control; so are Ctrl+Z and
  // Ctrl+\ where the terminal has no job control keys set.
  child.type("8\x13\x19\x1a\x1c\x11\x1b[D\xd0\xb6\r");
  EXPECT_EQ(child.wait_end(), kAllWell) << child.got();
  // The queries and the cell in one write, then the cursor moved to where
  // the terminal reported it, nothing echoed, then, the cell being on the
  // bottom row, the cursor to a fresh row scrolled in below it (the line
  // feed sent as CR LF by the terminal's output modes, after the colours
  // are put back, since the terminal erases the new row in the colours of
  // the moment), then the exit reset.
  EXPECT_EQ(child.after(kQueries), cell + "\x1b[5;10H" + "\x1b[m\x1b[12H\r\r\n" + kExitReset);
  EXPECT_EQ(child.mode_changes(), "");
}

// Ctrl+C, which the kitty protocol sends as a sequence, still interrupts.
// A stop pops the flags with the rest of the terminal put back; the continue
// that follows pushes them again (this child's process group has no shell
// to continue it, so its stop is not taken and the continue comes at once).
TEST(TerminalPty, KittyTerminalGetsItsFlagsPushedAndPopped) {
  const std::string push = "\x1b[>27u";
  const std::string end = std::string("\x1b[<u") + kExitReset;
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped and continued" : "");
    PtyChild child("kitty");
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.read_until(kQueries)) << child.got();
    child.type("\x1b[?0u\x1b[1;1R\x1b[?62c");
    ASSERT_TRUE(child.read_until(push)) << child.got();
    if (stopped) {
      child.signal(SIGTSTP);
      ASSERT_TRUE(child.read_until(end)) << child.got();
      ASSERT_TRUE(child.read_until(end + push)) << child.got();
    }
    child.type(
        "\x1b[57443;3u\x1b[57405;3u\x1b[57405;3:3u\x1b[57404;3u\x1b[57404;3:3u"
        "\x1b[57443;1:3u");
    ASSERT_TRUE(child.read_until("K")) << child.got();
    child.type("\x1b[99;5u");
    EXPECT_EQ(child.wait_end(), -SIGINT) << child.got();
    const std::string after = child.after("K");
    EXPECT_EQ(last_bytes(after, end.size()), end) << after;
    EXPECT_EQ(child.mode_changes(), "");
  }
}

// xterm answers the cursor, its version, its secondary attributes and then
// the primary ones; the keyboard-flags query it ignores.
constexpr const char* kXtermAnswers =
    "\x1b[1;1R\x1bP>|XTerm(379)\x1b\\\x1b[>41;379;0c\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
constexpr const char* kModifyOtherKeysOn = "\x1b[>4;2m";
constexpr const char* kModifyOtherKeysReset = "\x1b[>4m";

// An xterm too old for XTVERSION names itself by its secondary attributes
// alone (an xterm kind with a patch level from 214, which brought the mode,
// to 353).
constexpr const char* kOldXtermAnswers = "\x1b[1;1R\x1b[>41;300;0c\x1b[?64;1;2c";
// One that names itself by its version alone (its secondary attributes
// hidden, as a terminal in between may hide them).
constexpr const char* kXtermByVersionAnswers =
    "\x1b[1;1R\x1bP>|XTerm(379)\x1b\\\x1b[?64;1;2c";

TEST(TerminalPty, XtermGetsModifyOtherKeysTurnedOnAndOffAtTheEnd) {
  for (const char* answers : {kXtermAnswers, kOldXtermAnswers, kXtermByVersionAnswers}) {
    SCOPED_TRACE(answers);
    PtyChild child("xterm-exit");
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.read_until(kQueries)) << child.got();
    child.type(answers);
    ASSERT_TRUE(child.read_until(kModifyOtherKeysOn)) << child.got();
    child.type(
        "\x1b"
        "7");
    EXPECT_EQ(child.wait_end(), kAllWell) << child.got();
    const std::string end = std::string(kModifyOtherKeysReset) + kExitReset;
    const std::string after = child.after(kModifyOtherKeysOn);
    EXPECT_EQ(last_bytes(after, end.size()), end) << after;
    EXPECT_EQ(child.mode_changes(), "");
  }
}

TEST(TerminalPty, ModifyOtherKeysIsTurnedOffOnTheWayOutByASignal) {
  PtyChild child("xterm-interrupt");
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.read_until(kQueries)) << child.got();
  child.type(kXtermAnswers);
  ASSERT_TRUE(child.read_until(kModifyOtherKeysOn)) << child.got();
  child.type(
      "\x1b"
      "7");
  ASSERT_TRUE(child.read_until("K")) << child.got();
  child.type("\x1b[27;5;99~");
  EXPECT_EQ(child.wait_end(), -SIGINT) << child.got();
  const std::string end = std::string(kModifyOtherKeysReset) + kExitReset;
  const std::string after = child.after("K");
  EXPECT_EQ(last_bytes(after, end.size()), end) << after;
  EXPECT_EQ(child.mode_changes(), "");
}

// Nor the keys that type no character (an arrow key here).
TEST(TerminalPty, APlainReadGetsKeysNotTheTerminalsAnswers) {
  PtyChild child("raw");
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.read_until(kQueries)) << child.got();
  child.type("\x1b[?0u\x1b[5;10R\x1b[?62;22c\x1b[Ax");
  EXPECT_EQ(child.wait_end(), kAllWell) << child.got();
}

// The console is as large as the terminal, up to the 32767 cells a
// coordinate holds; a terminal that reports no size, or half of one (a
// serial line, some relays), is taken as 80x25.
TEST(TerminalPty, TheConsoleTakesTheTerminalsSize) {
  struct SizeCase {
    unsigned short rows, cols;
    const char* console;
  };
  const SizeCase cases[] = {
      {12, 40, "40x12"},       {0, 0, "80x25"},   {12, 0, "80x25"},
      {0, 40, "80x25"},        {12, 1, "1x12"},   {1, 40, "40x1"},
      {32767, 40, "40x32767"}, {32768, 40, "40x32767"}, {12, 32768, "32767x12"},
  };
  for (const SizeCase& c : cases) {
    const std::string scenario = std::string("size:") + c.console;
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    PtyChild child(scenario.c_str(), -1, JobKeys::kAsSet, winsize{c.rows, c.cols, 0, 0});
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.wait_end(), kAllWell) << child.got().size() << " bytes written";
  }
}

TEST(TerminalPty, RedirectedInputEndsAfterItsBytes) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "ab\n\r\n", 5), 5);
  close(fds[1]);
  PtyChild child("pipe", fds[0]);
  close(fds[0]);
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.wait_end(), kAllWell) << child.got();
  EXPECT_EQ(child.got().find("\x1b[6n"), std::string::npos) << "no terminal to ask";
}

// The text goes below the drawing, on a line of its own, and the end
// leaves the cursor on a fresh line after it (the terminal's output modes
// send each line feed as CR LF).
TEST(TerminalPty, TextWrittenStraightThroughGoesBelowTheDrawing) {
  PtyChild child("through");
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.wait_end(), kAllWell) << child.got();
  const std::string cell = "\x1b[3;4H\x1b[mB\x1b[H";
  EXPECT_EQ(child.after(cell), std::string("\x1b[m\x1b[4Hoops\r\nno end\r\r\n") + kExitReset);
}

struct LoopCase {
  const char* scenario;
  std::string typed_first;  // before anything is drawn: arrives while the program presents
  const char* typed_later;  // once the cell is seen, one key per wait
};

// A change followed by a wait reaches the terminal before the wait begins (the
// cell is seen while the program waits for the key only the parent sends); a
// wait with nothing changed writes nothing; keys that arrive while the program
// presents, more than one read takes, are all kept, in order.
TEST(TerminalPty, PresentThenWait) {
  const std::string cell = "\x1b[3;4H\x1b[mB\x1b[H";
  const LoopCase cases[] = {
      {"loop-draw", "", "1"},
      {"loop-idle", "", "12"},
      {"loop-typeahead", typed_ahead(), ""},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.scenario);
    PtyChild child(c.scenario);
    ASSERT_TRUE(child.started());
    child.type(c.typed_first);
    ASSERT_TRUE(child.read_until(cell)) << child.got();
    for (const char* key = c.typed_later; *key != 0; ++key) {
      // Time for the program to begin its next wait before the key comes.
      timespec pause{0, 200 * 1000000L};
      nanosleep(&pause, nullptr);
      child.type(std::string_view(key, 1));
    }
    EXPECT_EQ(child.wait_end(), kAllWell) << child.got();
    // Nothing between the cell and the end but the cursor put below it, on
    // row 4, and the reset: no drawing in a wait.
    EXPECT_EQ(child.after(cell), std::string("\x1b[4H") + kExitReset);
  }
}

// The exit draws the last change and then puts the cursor below the
// drawing: the model's cursor, which would be left at once, is not drawn,
// and the exit's reset takes the colours back with the rest.
TEST(TerminalPty, TheExitDrawsTheLastChangeAndGoesStraightBelow) {
  const std::string cell = "\x1b[3;4H\x1b[mB\x1b[H";
  PtyChild child("loop-moved");
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.read_until(cell)) << child.got();
  child.type("1");
  EXPECT_EQ(child.wait_end(), kAllWell) << child.got();
  EXPECT_EQ(child.after(cell), std::string("\x1b[5CC\x1b[4H") + kExitReset);
}

}  // namespace
}  // namespace platform

// The entry of this folder's test binary, linked in place of gtest's own:
// started again by a session above (kChildEnv set), it is the program side
// of that session and runs no test; otherwise it runs the tests.
int main(int argc, char** argv) {
  if (const char* scenario = std::getenv(platform::kChildEnv)) {
    platform::ExitProcess(static_cast<std::uint32_t>(platform::run_child(scenario)));
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
