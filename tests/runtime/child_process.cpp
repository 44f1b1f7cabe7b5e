/*
 * Starts a program with its standard input and output on pipes, gathers what it writes and works
 * out how it ended. A run goes through start and then finish, which reads the remaining output,
 * reaps the child and closes the parent's two descriptors. A run has one absolute deadline on the
 * monotonic clock, so waiting for a ready text uses up time that finish would otherwise have. A
 * start that failed shows as a negative pid and gives a default ChildEnd or no lines.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

namespace runtime_test {

namespace {

constexpr rlim_t kChildStackLimit = 8u << 20;

struct Running {
  pid_t pid = -1;
  int out_fd = -1;
  int in_fd = -1;  // kept open so that the child's reads block
};

Running start(const std::vector<std::string>& argv) {
  int out[2];
  int in[2];
  if (pipe(out) != 0 || pipe(in) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    // Children that die by a fault leave no core files behind.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // An unlimited stack would let the overflow child eat memory for long
    // before it runs out.
    rlimit stack{};
    if (getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur > kChildStackLimit) {
      // Only the soft limit is lowered, and only when it is above 8 MiB; a smaller limit already
      // in force stays.
      stack.rlim_cur = kChildStackLimit;
      setrlimit(RLIMIT_STACK, &stack);
    }
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv failed. _exit skips the exit handlers and stream buffers copied from
    // the test process, which exit would run and flush a second time.
    _exit(127);
  }
  // The parent must drop its copy of the output's write end, or read would never report the end of
  // the output after the child is gone.
  close(in[0]);
  close(out[1]);
  return {pid, out[0], in[1]};
}

long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// Reads until the child closes its output, until stop_at appears, or until
// the deadline. True when the output ended or stop_at was seen.
bool read_output(Running& r, std::string& output, long deadline, const std::string& stop_at) {
  char buffer[4096];
  for (;;) {
    // The whole text gathered so far is searched, so a ready text split over two reads is still
    // found.
    if (!stop_at.empty() && output.find(stop_at) != std::string::npos) return true;
    const long left = deadline - now_ms();
    if (left <= 0) return false;
    pollfd p{r.out_fd, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, and the deadline test above decides
    // whether to give up.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(r.out_fd, buffer, sizeof buffer);
    if (n <= 0) return stop_at.empty();
    output.append(buffer, static_cast<std::size_t>(n));
  }
}

ChildEnd finish(Running& r, ChildEnd end, long deadline) {
  if (!end.timed_out) end.timed_out = !read_output(r, end.output, deadline, "");
  // The kill has to come before waitpid, which has no time limit and would block on a child that
  // still runs.
  if (end.timed_out) kill(r.pid, SIGKILL);
  int status = 0;
  waitpid(r.pid, &status, 0);
  close(r.out_fd);
  close(r.in_fd);
  end.exited = !end.timed_out && WIFEXITED(status);
  if (end.exited) end.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

}  // namespace

ChildEnd run_fault_child(const std::string& kind, int timeout_ms) {
  Running r = start({FAULT_CHILD_PATH, kind});
  if (r.pid < 0) return {};
  return finish(r, {}, now_ms() + timeout_ms);
}

ChildEnd signal_fault_child(const std::string& kind, const std::string& ready_text,
                            const std::string& signal_name, int timeout_ms) {
  Running r = start({FAULT_CHILD_PATH, kind});
  if (r.pid < 0) return {};
  const long deadline = now_ms() + timeout_ms;
  ChildEnd end;
  // timed_out is also set when the output ends before ready_text appears; then no signal is sent
  // and finish kills the child.
  end.timed_out = !read_output(r, end.output, deadline, ready_text);
  if (!end.timed_out) kill(r.pid, signal_number(signal_name));
  return finish(r, end, deadline);
}

int signal_number(const std::string& name) {
  if (name == "TERM") return SIGTERM;
  if (name == "INT") return SIGINT;
  if (name == "HUP") return SIGHUP;
  if (name == "SEGV") return SIGSEGV;
  if (name == "FPE") return SIGFPE;
  if (name == "ILL") return SIGILL;
  if (name == "TRAP") return SIGTRAP;
  // Signal number 0 makes kill send nothing, so after an unknown name the child simply runs on
  // towards its deadline.
  return 0;
}

std::vector<std::string> command_output_lines(const std::vector<std::string>& argv) {
  Running r = start(argv);
  std::vector<std::string> lines;
  if (r.pid < 0) return lines;
  ChildEnd end = finish(r, {}, now_ms() + 10000);
  std::istringstream in(end.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace runtime_test
