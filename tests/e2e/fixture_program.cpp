// A small stand-in program for the harness's own tests: it behaves at the
// terminal like the drill does (a cursor query at start, coloured text at
// positions, a line read, an exit code), so the harness can be checked
// without the drill.
//
//   e2e_fixture [leave-raw]
//
// Moves the cursor to column 7 of row 4, asks for the cursor position and
// shows the answer at row 1 as "cpr=ROW;COL", shows "ЦВЕТ" at column 5 of
// row 3 on a cyan background, puts the terminal modes back (unless
// leave-raw), then reads a line and exits with the number it holds.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void put(const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(STDOUT_FILENO, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string read_cursor_report() {
  std::string reply;
  char c = 0;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  while (reply.size() < 32 && poll(&p, 1, 5000) == 1 && read(STDIN_FILENO, &c, 1) == 1) {
    if (c == 'R') break;
    if (c != '\x1b' && c != '[') reply += c;
  }
  return reply;
}

}  // namespace

int main(int argc, char** argv) {
  const bool leave_raw = argc > 1 && std::strcmp(argv[1], "leave-raw") == 0;
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);

  put("\x1b[2J\x1b[4;7H\x1b[6n");
  const std::string report = read_cursor_report();
  put("\x1b[1;1Hcpr=" + report + "\x1b[3;5H\x1b[46m\xd0\xa6\xd0\x92\xd0\x95\xd0\xa2\x1b[0m\r\n");

  if (!leave_raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  char line[64] = {};
  ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
  return n > 0 ? std::atoi(line) : 99;
}
