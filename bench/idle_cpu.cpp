// The processor time the program takes while it waits for a key: it runs in
// a pseudo-terminal at its first prompt, and its user and system time over
// an idle stretch is read from /proc. Prints the figure; checks nothing.
//   idle_cpu [seconds [program [arguments...]]]
// The program is the drill of this build unless given, e.g. a Windows build
// under Wine: idle_cpu 10 /usr/lib/wine/wine64 tabledrill.exe (the figure
// is the program's own process; Wine's server and console are not in it).
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// utime + stime in clock ticks, fields 14 and 15 of /proc/<pid>/stat.
long cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t after_name = stat.rfind(')');
  if (after_name == std::string::npos) return -1;
  std::istringstream fields(stat.substr(after_name + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// Reads and drops what the program writes for `ms` milliseconds.
void drain(int master, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 50) > 0) {
      char buf[4096];
      if (read(master, buf, sizeof buf) <= 0) return;
    }
  }
}

// Waits up to `ms` milliseconds for the program's first output.
void await_output(int master, int ms) {
  pollfd p{master, POLLIN, 0};
  if (poll(&p, 1, ms) > 0) {
    char buf[4096];
    if (read(master, buf, sizeof buf) < 0) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 2;
  winsize size{25, 80, 0, 0};
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return 1;
  if (pid == 0) {
    if (argc > 2) {
      execv(argv[2], argv + 2);
    } else {
      execl(TABLEDRILL_EXE, TABLEDRILL_EXE, nullptr);
    }
    _exit(127);
  }
  await_output(master, 30000);
  drain(master, 500);  // start-up and the unanswered queries
  const long before = cpu_ticks(pid);
  drain(master, seconds * 1000);
  const long after = cpu_ticks(pid);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  if (before < 0 || after < 0) return 1;
  const double used =
      static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::printf("idle at the prompt for %d s: %.3f s of processor time, %.2f%% of a core\n", seconds,
              used, 100.0 * used / seconds);
  return 0;
}
