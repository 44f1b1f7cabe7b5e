#include "platform/posix/key_input.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>

#include "platform/posix/system/wake_pipe.h"

namespace platform::posix {
namespace {

constexpr int kIn = 0;
constexpr std::size_t kReadChunk = 128;
// The most records one byte can make in either decoder.
constexpr std::size_t kRecordsPerByte = 6;

std::uint32_t now_ms() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

std::size_t record_room(PosixConsole& c) { return kInputRecordQueue - c.input_records().size(); }

// True when a read will not block: bytes are there, or the other side has
// gone (the read then reports the end). A signal ends the wait early, and so
// does the terminal's wake pipe.
bool wait_readable(std::uint32_t wait_ms) {
  struct pollfd pfd[2] = {{kIn, POLLIN, 0}, {wake_pipe_fd(), POLLIN, 0}};
  const int timeout =
      wait_ms == kWaitForInput ? -1 : static_cast<int>(std::min<std::uint32_t>(wait_ms, 1u << 30));
  const int ready = poll(pfd, pfd[1].fd >= 0 ? 2 : 1, timeout);
  if (ready > 0 && pfd[1].revents != 0) wake_pipe_drain();
  return ready > 0 && pfd[0].revents != 0;
}

// One read; false when the input has ended (end of file, a hang-up, a
// failure other than an interruption).
bool read_some(std::uint8_t* buffer, std::size_t count, std::size_t& got) {
  got = 0;
  const ssize_t n = read(kIn, buffer, count);
  if (n > 0) got = static_cast<std::size_t>(n);
  return n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN));
}

void push_redirected(PosixConsole& c, std::span<const std::uint8_t> bytes) {
  std::array<InputRecord, 2 * kReadChunk> records;
  const RedirectedKeyDecoder::Result r = c.redirected().decode(bytes, records);
  for (std::size_t i = 0; i < r.records; ++i) c.input_records().push(records[i]);
}

// A byte takes two records at most, so a read sized by the free room is
// always decoded whole.
std::size_t redirected_read_size(PosixConsole& c) {
  return std::min(kReadChunk, record_room(c) / 2);
}

void pump_redirected(PosixConsole& c, std::uint32_t wait_ms) {
  const std::size_t want = redirected_read_size(c);
  if (want == 0 || !wait_readable(c.input_records().empty() ? wait_ms : 0)) return;
  std::array<std::uint8_t, kReadChunk> buffer;
  std::size_t got = 0;
  if (!read_some(buffer.data(), want, got)) c.end_input();
  push_redirected(c, std::span(buffer.data(), got));
}

constexpr std::uint8_t kCtrlC = 3;

// Under the kitty keyboard protocol Ctrl+C comes as an escape sequence,
// which the terminal driver does not turn into an interrupt; it interrupts
// all the same, as the plain byte does everywhere else.
void interrupt_on_ctrl_c(const InputRecord& record) {
  if (record.EventType == kKeyEvent && record.KeyEvent.bKeyDown &&
      record.KeyEvent.AsciiChar == kCtrlC) {
    raise(SIGINT);
  }
}

void move_decoded(PosixConsole& c) {
  InputRecord record;
  while (record_room(c) > 0 && c.decoder().pop(record)) {
    interrupt_on_ctrl_c(record);
    c.input_records().push(record);
  }
  c.take_answers();
}

// Byte by byte, so that the decoder always has room and a byte that cannot
// be taken now stays in key_bytes for the next call.
void decode_key_bytes(PosixConsole& c, std::uint32_t now) {
  std::uint8_t byte = 0;
  while (record_room(c) >= kRecordsPerByte && c.key_bytes().pop(byte)) {
    c.decoder().feed(std::span(&byte, 1), now);
    move_decoded(c);
  }
  if (record_room(c) >= kRecordsPerByte) c.decoder().expire(now);
  move_decoded(c);
}

void read_terminal(PosixConsole& c) {
  std::array<std::uint8_t, kReadChunk> buffer;
  const std::size_t room = kKeyByteQueue - c.key_bytes().size();
  std::size_t got = 0;
  if (room == 0) return;
  if (!read_some(buffer.data(), std::min(room, buffer.size()), got)) c.end_input();
  for (std::size_t i = 0; i < got; ++i) c.key_bytes().push(buffer[i]);
}

// How long a wait may last: a held ESC is decided at its deadline.
std::uint32_t terminal_wait(PosixConsole& c, std::uint32_t wait_ms, std::uint32_t now) {
  const std::optional<std::uint32_t> deadline = c.decoder().deadline();
  if (!deadline) return wait_ms;
  const auto left = static_cast<std::int32_t>(*deadline - now);
  return left <= 0 ? 0 : std::min(wait_ms, static_cast<std::uint32_t>(left));
}

void pump_terminal(PosixConsole& c, std::uint32_t wait_ms) {
  c.start_input();
  decode_key_bytes(c, now_ms());
  const bool idle = c.input_records().empty();
  const std::uint32_t wait = idle ? terminal_wait(c, wait_ms, now_ms()) : 0;
  if (wait_readable(wait)) read_terminal(c);
  decode_key_bytes(c, now_ms());
}

}  // namespace

void pump_input(PosixConsole& c, InputSource source, std::uint32_t wait_ms) {
  if (c.input_ended()) return;
  switch (source) {
    case InputSource::kTerminal: pump_terminal(c, wait_ms); return;
    case InputSource::kRedirected: pump_redirected(c, wait_ms); return;
    case InputSource::kNone: return;
  }
}

}  // namespace platform::posix
