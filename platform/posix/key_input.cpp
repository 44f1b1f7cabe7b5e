#include "platform/posix/key_input.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>

#include "platform/control_chars.h"
#include "platform/model/model_console.h"
#include "platform/posix/screen/terminal.h"
#include "platform/posix/screen/way_out.h"
#include "platform/posix/system/error_numbers.h"
#include "platform/posix/system/wake_pipe.h"

namespace platform::posix {
namespace {

constexpr int kIn = 0;
constexpr std::size_t kReadChunk = 128;

std::uint32_t now_ms() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

// What a read of standard input will find, once the wait is over.
enum class Ready { kNothing, kInput, kHungUp };

// Whether a read will not block: bytes are there, or the other side has
// gone (the read then reports the end). A signal ends the wait early, and so
// does the terminal's wake pipe. With read_input false, standard input is
// left out.
Ready wait_readable(std::uint32_t wait_ms, bool read_input = true) {
  struct pollfd pfd[2] = {{read_input ? kIn : -1, POLLIN, 0}, {wake_pipe_fd(), POLLIN, 0}};
  const int timeout =
      wait_ms == kWaitForInput ? -1 : static_cast<int>(std::min<std::uint32_t>(wait_ms, 1u << 30));
  // Without a wake pipe its descriptor is -1, which poll leaves out.
  const int ready = poll(pfd, 2, timeout);
  if (ready > 0 && pfd[1].revents != 0) wake_pipe_drain();
  if (ready <= 0 || pfd[0].revents == 0) return Ready::kNothing;
  return (pfd[0].revents & (POLLHUP | POLLERR)) != 0 ? Ready::kHungUp : Ready::kInput;
}

// One read; at the end of the input (end of file, a hang-up) or a failure
// other than an interruption the input ends, a failure with its error: a
// standard input that cannot be read (closed, a directory) is no empty one.
// A terminal in key mode reads nothing without waiting when no byte is
// there, which is no end unless it has hung up: the terminal can say it has
// a byte and then have none, after a change of its modes by the shell.
void read_some(InputQueue& input, std::uint8_t* buffer, std::size_t count, std::size_t& got,
               bool nothing_ends = true) {
  got = 0;
  const ssize_t n = read(kIn, buffer, count);
  if (n > 0) {
    got = static_cast<std::size_t>(n);
  } else if (n == 0 && !nothing_ends) {
    return;
  } else if (n == 0 || errno == EIO) {
    input.end(kErrorHandleEof);
  } else if (errno != EINTR && errno != EAGAIN) {
    input.end(system_error_from_errno(errno));
  }
}

// Under the kitty keyboard protocol (and xterm's modifyOtherKeys) Ctrl+C,
// Ctrl+\ and Ctrl+Z come as escape sequences, which the terminal driver does
// not turn into signals; they signal all the same, as the terminal's own
// interrupt, quit and suspend characters do: the whole foreground job gets
// the signal, so that a script or a loop around the program stops with it.
// A signal that ends the program puts the terminal back first, unless the
// program ignores it; a stop puts it back itself, with the present that
// follows.
void signal_foreground_job(int signo) {
  if (signo != SIGTSTP) {
    struct sigaction current {};
    sigaction(signo, nullptr, &current);
    if (current.sa_handler != SIG_IGN) terminal_emergency_restore();
  }
  const pid_t job = tcgetpgrp(kIn);
  if (job <= 0 || kill(-job, signo) != 0) raise(signo);
}

}  // namespace

// A key that signals is no key, as the terminal driver drops the character.
void KeyInput::key(const InputRecord& record) {
  if (record.EventType == kKeyEvent && record.KeyEvent.bKeyDown) {
    const int signo = signal_of_typed(record.KeyEvent.AsciiChar);
    if (signo != 0) {
      signal_foreground_job(signo);
      return;
    }
  }
  input_.push(record);
}

void KeyInput::pump_redirected(std::uint32_t wait_ms) {
  const std::size_t want = input_.redirected_room();
  if (want == 0 || wait_readable(input_.empty() ? wait_ms : 0) == Ready::kNothing) return;
  std::array<std::uint8_t, InputQueue::kReadChunk> buffer;
  std::size_t got = 0;
  read_some(input_, buffer.data(), want, got);
  input_.take_redirected(std::span(buffer.data(), got));
}

// Reads no more bytes than the queue can take as records whatever they
// are (one step of the decoder ahead for a held sequence that a byte
// decides), so the decoder takes every byte read and nothing is kept
// between the read and the queue. With the queue full nothing is read:
// the bytes wait in the terminal.
void KeyInput::read_terminal(bool hung_up) {
  const std::size_t steps = input_.room() / terminal::KeyDecoder::kRecordsPerStep;
  const std::size_t want = std::min(kReadChunk, steps > 0 ? steps - 1 : 0);
  if (want == 0) return;
  std::array<std::uint8_t, kReadChunk> buffer;
  std::size_t got = 0;
  read_some(input_, buffer.data(), want, got, hung_up);
  for (std::size_t i = 0; i < got && typed_ahead_ > 0; ++i, --typed_ahead_) {
    if (buffer[i] == ascii::kLineFeed) buffer[i] = ascii::kCarriageReturn;
  }
  decoder_.feed(std::span(buffer.data(), got), now_ms());
}

// How long a wait may last: a held ESC is decided at its deadline, which
// the answers' deadline brings forward.
std::uint32_t KeyInput::terminal_wait(std::uint32_t wait_ms, std::uint32_t now) const {
  std::optional<std::uint32_t> deadline = decoder_.deadline();
  if (!deadline) return wait_ms;
  if (answers_late_ && static_cast<std::int32_t>(answers_deadline_ - *deadline) < 0) {
    deadline = answers_deadline_;
  }
  const auto left = static_cast<std::int32_t>(*deadline - now);
  return left <= 0 ? 0 : std::min(wait_ms, static_cast<std::uint32_t>(left));
}

// The answers are on their way: CSI r;c R is a cursor report, not
// Shift+F3, and DCS > | is the terminal's name, not Alt+P.
void KeyInput::answers_asked() {
  decoder_.expect_cursor_report(true);
  decoder_.expect_version_reply(true);
  decoder_.expect_answers(true);
  answers_late_ = true;
  answers_deadline_ = now_ms() + kAnswersDeadlineMs;
}

// The cursor's and the version's answers are still told from keys: only
// the long wait of a held sequence ends.
void KeyInput::give_up_late_answers(std::uint32_t now) {
  if (!answers_late_ || static_cast<std::int32_t>(now - answers_deadline_) < 0) return;
  answers_late_ = false;
  decoder_.expect_answers(false);
  set_answers_owed(false);
}

void KeyInput::wait_away(std::uint32_t wait_ms) { wait_readable(wait_ms, false); }

void KeyInput::pump_terminal(std::uint32_t wait_ms) {
  give_up_late_answers(now_ms());
  decoder_.expire(now_ms());
  const std::uint32_t wait = input_.empty() ? terminal_wait(wait_ms, now_ms()) : 0;
  const Ready ready = wait_readable(wait);
  if (ready != Ready::kNothing) read_terminal(ready == Ready::kHungUp);
  decoder_.expire(now_ms());
}

}  // namespace platform::posix
