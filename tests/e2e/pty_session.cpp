/*
 * Starts a program on the slave side of a pty and moves its output from the master side into the
 * emulator. No thread does this: output is read only in drain(), which runs while a caller is in
 * send, a wait or a resize, so a program nobody waits for can block on a full pty. Each chunk goes
 * to the transcript, then to the screen, and the emulator's replies then go back to the program.
 * reap() records the child's end once in status_, and the other methods look there before they
 * signal or wait for the pid again.
 */
#include "tests/e2e/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <utility>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The longest single poll: even with no output, the child's end, a due reply and the caller's
// condition are looked at this often.
constexpr milliseconds kPollSlice{20};

bool is_dropped_variable(std::string_view entry) {
  // The size comes from the pty, the locale is a UTF-8 one as on a user's
  // terminal, and the terminal type is the emulator's.
  for (std::string_view name : {"TERM=", "LANG=", "LC_ALL=", "COLUMNS=", "LINES="}) {
    if (entry.substr(0, name.size()) == name) return true;
  }
  return false;
}

// Both sides are cut just after their '=', so only names count: "PS1=$ " matches any inherited
// PS1.
bool named(std::string_view entry, const std::vector<std::string>& entries) {
  for (const std::string& e : entries) {
    if (entry.substr(0, e.find('=') + 1) == e.substr(0, e.find('=') + 1)) return true;
  }
  return false;
}

// Inherited entries and the two defaults are each left out when extra names them, so the program
// doesn't see one variable twice with different values.
std::vector<std::string> child_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!is_dropped_variable(*e) && !named(*e, extra)) env.emplace_back(*e);
  }
  for (const char* own : {"TERM=xterm-256color", "LANG=C.UTF-8"}) {
    if (!named(own, extra)) env.emplace_back(own);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The result points into the strings' own buffers: the vector must stay alive and unchanged until
// execve has used it. The null at the end is the terminator execve requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The child could not start the program: says what failed, in words, on
// its standard error (the pty once it is set up, which describe() shows),
// then ends with the shell's code for it (126 cannot run, 127 not run).
[[noreturn]] void child_fails(const char* what, int code) {
  const std::string line =
      std::string("pty session: ") + what + ": " + std::strerror(errno) + "\r\n";
  // Nothing more can be told when even this write fails.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  // _exit, not exit: a forked child must not run the test runner's exit handlers or flush its
  // copied stdio buffers.
  _exit(code);
}

// Ends as the job ended: with its exit code or by its signal.
[[noreturn]] void end_like(int status) {
  if (WIFSIGNALED(status)) {
    // The default disposition makes the signal fatal here too, so the session's waitpid sees the
    // same signal that ended the job.
    signal(WTERMSIG(status), SIG_DFL);
    kill(getpid(), WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
}

// What a job-control shell does for a foreground job: a process group of
// its own that owns the terminal; then it waits for the job's end, through
// any number of stops.
[[noreturn]] void run_as_job(const char* path, char** argv, char** envp) {
  const pid_t job = fork();
  if (job < 0) child_fails("fork of the job", 126);
  if (job == 0) {
    // Parent and child both call setpgid, so the group exists whichever of them runs first.
    setpgid(0, 0);
    // The new group is still in the background, where tcsetpgrp raises SIGTTOU and would stop the
    // job before it starts. The default is put back before execve because an ignored signal stays
    // ignored in the new program.
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    signal(SIGTTOU, SIG_DFL);
    execve(path, argv, envp);
    child_fails(path, 127);
  }
  setpgid(job, job);
  int status = 0;
  // Without WUNTRACED, waitpid does not return when the job is merely stopped; only an interrupted
  // call is repeated.
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  end_like(status);
}

[[noreturn]] void run_child(int slave, const char* path, char** argv, char** envp, bool as_job) {
  // Whatever dispositions the test runner set must not leak into the program.
  sigset_t none;
  // The signal mask and ignored signals survive execve, so both are reset. The loop also meets
  // SIGKILL and SIGSTOP, where signal() just fails.
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
  // Begins a new session with the slave as controlling terminal and as descriptors 0 to 2.
  // run_as_job needs this for its tcsetpgrp on standard input.
  if (login_tty(slave) != 0) child_fails("login_tty", 126);
  if (as_job) run_as_job(path, argv, envp);
  execve(path, argv, envp);
  child_fails(path, 127);
}

// Never negative, since poll takes a negative timeout as "wait for ever".
milliseconds remaining(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? left : milliseconds{0};
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
  if (status.exited) return out << "exit code " << status.code;
  return out << "killed by signal " << status.signal;
}

PtySession::PtySession(const std::string& program, const SessionOptions& options)
    : screen_(options.cols, options.rows),
      kind_(options.charset, options.back_colour_erase),
      answers_(options.answers),
      answer_gap_(options.answer_gap),
      answers_after_(options.answers_after),
      await_key_mode_(options.await_key_mode) {
  // Returning here leaves master_ and pid_ at -1, and send and the waits return at once on that.
  // Callers learn of the failure from error().
  if (!kind_.ok()) {
    error_ = "no conversion from " + options.charset;
    return;
  }
  if (!start(program, options) && error_.empty()) error_ = std::strerror(errno);
}

bool PtySession::start(const std::string& program, const SessionOptions& options) {
  winsize size{};
  if (!options.no_size) {
    size.ws_col = static_cast<unsigned short>(options.cols);
    size.ws_row = static_cast<unsigned short>(options.rows);
  }
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return false;
  // Close-on-exec keeps the session's own descriptors out of the program; the copies login_tty
  // makes on 0 to 2 do not carry the flag. The master is non-blocking so that drain() can read
  // until nothing is left and then return.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Read before the fork, so the program cannot have changed them yet.
  if (tcgetattr(slave_, &modes_at_start_) != 0) return false;

  std::vector<std::string> args{program};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env = child_environment(options.env);
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) run_child(slave_, program.c_str(), argv.data(), envp.data(), options.as_job);
  // The parent keeps the slave open, so the output of a program that has
  // ended can still be read and its terminal modes still be looked at.
  return true;
}

PtySession::~PtySession() {
  if (pid_ > 0 && !status_) {
    // Run as a job, the program is a child of the waiting process at pid_, and killing that one
    // alone would leave it running. The foreground group must be asked for first, while the
    // session still exists.
    const pid_t program = program_pid();
    if (program != pid_) kill(program, SIGKILL);
    kill(pid_, SIGKILL);
    // SIGKILL cannot be caught, so the blocking wait is short, and it leaves no zombie.
    reap(true);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

// Does nothing once status_ is set: the pid is free for reuse after a successful waitpid. An exit
// gives signal 0, a death by signal gives code -1.
void PtySession::reap(bool block) {
  if (pid_ <= 0 || status_) return;
  int raw = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &raw, block ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got != pid_) return;
  ExitStatus status;
  status.exited = WIFEXITED(raw);
  status.code = status.exited ? WEXITSTATUS(raw) : -1;
  status.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  status_ = status;
}

bool PtySession::drain() {
  if (paused_) return false;
  // A delayed reply must go out even when the program writes nothing, as it may be sitting in a
  // read for it.
  pass_due_reply();
  bool got_any = false;
  char buf[4096];
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // Nothing to read at the moment (EAGAIN), end of file and real errors all end the loop alike.
    if (n <= 0) break;
    got_any = true;
    transcript_.append(buf, static_cast<std::size_t>(n));
    screen_.feed(kind_.to_screen(std::string_view(buf, static_cast<std::size_t>(n))));
    pass_replies();
  }
  return got_any;
}

void PtySession::pass_replies() {
  // Taken even when answers are off, so that they do not pile up in the emulator.
  std::string replies = screen_.take_replies();
  if (!answers_) return;
  if (!answers_after_.empty()) {
    replies_ += replies;
    if (transcript_.find(answers_after_) == std::string::npos) return;
    // Clearing the marker opens the gate for good. The held replies then leave in their original
    // order, through the gap below if one is set.
    answers_after_.clear();
    replies = std::exchange(replies_, {});
  }
  if (replies.empty()) return;
  if (answer_gap_.count() == 0) {
    write_all(replies);
    return;
  }
  replies_ += replies;
  pass_due_reply();
}

// One byte of the answers once its time has come.
void PtySession::pass_due_reply() {
  // next_reply_ starts at the clock's epoch, so the first byte is due at once. Bytes leave only
  // when this is called: with a gap of 5 ms and a silent program, wait_for comes round about every
  // 20 ms, and that becomes the spacing.
  if (replies_.empty() || !answers_after_.empty() || Clock::now() < next_reply_) return;
  write_all(replies_.substr(0, 1));
  replies_.erase(0, 1);
  next_reply_ = Clock::now() + answer_gap_;
}

// The master does not block, so a full input queue shows as EAGAIN and is waited out in slices. At
// the deadline or on another error the rest is dropped without a report.
void PtySession::write_all(std::string_view bytes) {
  const auto deadline = Clock::now() + kDefaultTimeout;
  while (!bytes.empty() && Clock::now() < deadline) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;
    } else {
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, static_cast<int>(kPollSlice.count()));
    }
  }
}

void PtySession::send(std::string_view bytes) {
  if (master_ < 0) return;
  // Replies to queries already written go out ahead of the new keys, unless they are held or
  // spaced out.
  drain();
  if (await_key_mode_) {
    // Cleared first, so only the first send waits. The result of the wait is ignored: the keys are
    // sent even if canonical mode stays on.
    await_key_mode_ = false;
    wait_for([this](const VtermScreen&) { return (modes().c_lflag & ICANON) == 0; },
             milliseconds{1000});
    // Keys typed in the moment after the switch are lost as well; no sign
    // tells when Wine's console reads the terminal, so give it a moment.
    wait_for([](const VtermScreen&) { return false; }, milliseconds{500});
  }
  write_all(bytes);
}

// The condition is tested before the deadline, so even a zero timeout looks once. A condition that
// is always false simply pumps output for the given time, or until the program ends.
bool PtySession::wait_for(const Condition& cond, milliseconds timeout) {
  if (master_ < 0) return false;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const bool got_any = drain();
    if (cond(screen_)) return true;
    reap(false);
    // The program may write between the drain above and its end, so the session counts as over
    // only when another drain finds nothing. If that one does read something, the loop goes round
    // and tests the condition again.
    if (status_ && !got_any && !drain()) return cond(screen_);
    if (Clock::now() >= deadline) return false;
    pollfd p{master_, POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::min(remaining(deadline), kPollSlice).count()));
  }
}

std::optional<ExitStatus> PtySession::wait_exit(milliseconds timeout) {
  if (master_ < 0 || pid_ <= 0) return std::nullopt;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    drain();
    reap(false);
    if (status_) {
      // Picks up what was written between the last drain and the exit.
      drain();
      return status_;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    pollfd p{master_, POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::min(remaining(deadline), kPollSlice).count()));
  }
}

void PtySession::send_signal(int signal) {
  // For a session run as a job this reaches the process that waits for the job, not the program;
  // use program_pid() for that.
  if (pid_ > 0 && !status_) kill(pid_, signal);
}

// A group's id is its leader's pid, so the foreground group names the job itself. Without one, the
// direct child is returned.
pid_t PtySession::program_pid() const {
  const pid_t foreground = master_ >= 0 ? tcgetpgrp(master_) : -1;
  return foreground > 0 ? foreground : pid_;
}

void PtySession::resize(int cols, int rows) { set_size(cols, rows, false); }

void PtySession::resize_and_clear(int cols, int rows) { set_size(cols, rows, true); }

void PtySession::set_size(int cols, int rows, bool clear) {
  // Output already written was meant for the old size, so it is drawn first. The emulator changes
  // before the ioctl, which sends SIGWINCH: the redraw that follows must meet a screen of the new
  // size.
  drain();
  screen_.resize(cols, rows);
  if (clear) screen_.reset();
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

// Asks through the session's own slave descriptor, so it works after the program has ended. With
// no slave open, all fields are zero.
termios PtySession::modes() const {
  termios now{};
  if (slave_ >= 0) tcgetattr(slave_, &now);
  return now;
}

int PtySession::unread_input() const {
  int waiting = 0;
  if (slave_ < 0 || ioctl(slave_, FIONREAD, &waiting) != 0) return -1;
  return waiting;
}

void PtySession::set_modes(const termios& modes) {
  // TCSANOW applies at once and keeps unread input, which TCSAFLUSH would discard.
  if (slave_ >= 0) tcsetattr(slave_, TCSANOW, &modes);
}

std::string PtySession::describe() const {
  constexpr std::size_t kTail = 400;
  std::ostringstream out;
  out << "screen:\n"
      << screen_.screen_text() << "cursor at column " << screen_.cursor().col << ", row "
      << screen_.cursor().row << "\nlast bytes written: ";
  std::string_view tail = transcript_;
  if (tail.size() > kTail) tail.remove_prefix(tail.size() - kTail);
  // Control bytes appear in hex, ESC as <1b>, so that printing a failure does not drive the
  // reader's terminal. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
  for (unsigned char c : tail) {
    if (c < 0x20 || c == 0x7F) {
      out << '<' << std::hex << static_cast<int>(c) << std::dec << '>';
    } else {
      out << c;
    }
  }
  return out.str();
}

std::string mode_changes(const termios& before, const termios& after) {
  std::ostringstream out;
  out << std::hex;
  // Gives one line per difference: with ICANON (0x2) and ECHO (0x8) switched off, "c_lflag: 0x8a3b
  // -> 0x8a31".
  auto field = [&](const char* name, unsigned long was, unsigned long now) {
    if (was != now) out << name << ": 0x" << was << " -> 0x" << now << '\n';
  };
  field("c_iflag", before.c_iflag, after.c_iflag);
  field("c_oflag", before.c_oflag, after.c_oflag);
  field("c_cflag", before.c_cflag, after.c_cflag);
  field("c_lflag", before.c_lflag, after.c_lflag);
  field("input speed", cfgetispeed(&before), cfgetispeed(&after));
  field("output speed", cfgetospeed(&before), cfgetospeed(&after));
  for (int i = 0; i < NCCS; ++i) {
    std::string name = "c_cc[" + std::to_string(i) + "]";
    field(name.c_str(), before.c_cc[i], after.c_cc[i]);
  }
  return out.str();
}

}  // namespace e2e
