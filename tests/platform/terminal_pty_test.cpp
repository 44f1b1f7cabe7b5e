// The terminal side end to end through a pseudo-terminal: size, the cursor
// query, keys typed during it, drawing, and the terminal put back at exit.
// The program side runs in a fresh exec of this test binary, so the backend
// starts from nothing as it does in the real program.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console_screen.h"
#include "platform/files.h"
#include "platform/process.h"

namespace platform {
namespace {

constexpr const char* kChildEnv = "TABLEDRILL_PTY_CHILD";
constexpr int kAllWell = 3;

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

// The program side: runs only in the exec'd child, on the pty.
TEST(TerminalPty, ChildSide) {
  if (std::getenv(kChildEnv) == nullptr) GTEST_SKIP() << "runs inside TerminalPty.Session";
  ScreenBufferInfo info{};
  bool ok = GetConsoleScreenBufferInfo(1, &info) && info.dwSize.X == 40 && info.dwSize.Y == 12 &&
            info.dwCursorPosition.X == 9 && info.dwCursorPosition.Y == 4;
  std::uint32_t n = 0;
  const std::uint16_t attr = 0x1E;
  ok = ok && WriteConsoleOutputCharacterA(1, "\x8c", 1, {0, 11}, &n) &&
       WriteConsoleOutputAttribute(1, &attr, 1, {0, 11}, &n);
  char buf[8];
  ok = ok && ReadFile(0, buf, sizeof buf, &n) && n == 1 && buf[0] == '7';
  ExitProcess(ok ? kAllWell : 1);
}

TEST(TerminalPty, Session) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave_name = ptsname(master);
  int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  winsize ws{12, 40, 0, 0};
  ASSERT_EQ(ioctl(slave, TIOCSWINSZ, &ws), 0);
  termios found{};
  ASSERT_EQ(tcgetattr(slave, &found), 0);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    setenv(kChildEnv, "1", 1);
    unsetenv("SSH_TTY");
    execl("/proc/self/exe", "platform_tests", "--gtest_filter=TerminalPty.ChildSide", nullptr);
    _exit(127);
  }
  const long deadline = now_ms() + 10000;
  std::string got;
  ASSERT_TRUE(read_until(master, got, "\x1b[6n\x1b[c", deadline)) << got;
  // A key typed before the replies must not be lost.
  const char reply[] = "7\x1b[5;10R\x1b[?62;22c";
  ASSERT_EQ(write(master, reply, sizeof reply - 1), static_cast<ssize_t>(sizeof reply - 1));
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0 && now_ms() < deadline) {
    read_until(master, got, "\x1b[?7h\x1b[?25h\x1b[0m\x1b[?25h\x1b[?7h", now_ms() + 100);
  }
  read_until(master, got, "", now_ms() + 200);
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "child did not end; output so far: " << got;
  }
  ASSERT_TRUE(WIFEXITED(status)) << got;
  EXPECT_EQ(WEXITSTATUS(status), kAllWell) << got;

  // Before the read waits, the cell is drawn and the cursor put back where
  // the terminal reported it. The 7 typed during the query was never echoed
  // by the terminal, so the program draws it, in the colours the terminal
  // was left in; then the exit resets the terminal.
  const std::string query = "\x1b[6n\x1b[c";
  EXPECT_EQ(got.substr(got.find(query) + query.size()),
            "\x1b[?25l\x1b[?7l\x1b[12;1H\x1b[0;93;44m\xd0\x9c\x1b[?7h\x1b[5;10H\x1b[?25h"
            "\x1b[?25l\x1b[?7l\x1b[5;10H7\x1b[?7h\x1b[?25h"
            "\x1b[0m\x1b[?25h\x1b[?7h");
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, found.c_lflag);
  EXPECT_EQ(after.c_iflag, found.c_iflag);
  EXPECT_EQ(std::memcmp(after.c_cc, found.c_cc, sizeof found.c_cc), 0);
  close(slave);
  close(master);
}

}  // namespace
}  // namespace platform
