#include "platform/posix/screen/way_out.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace platform::posix {
namespace {

// The longest leave: a rendition in full, a cursor move to row 32767 and
// a line feed.
constexpr std::size_t kMostLeave = 64;

// Two buffers, so that a handler interrupting a publish reads the one not
// being written.
struct Leave {
  char bytes[kMostLeave];
  std::size_t size;
};
Leave g_leaves[2];
std::atomic<int> g_published{-1};

std::atomic<bool> g_answers_owed{false};

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::int64_t kNanosPerMilli = 1000000;

std::int64_t now_ms() noexcept {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / kNanosPerMilli;
}

int left_ms(std::int64_t deadline) noexcept {
  return static_cast<int>(std::max<std::int64_t>(0, deadline - now_ms()));
}

// Waits for fd to be ready for events until the deadline; false at it.
bool wait_ready(int fd, short events, std::int64_t deadline) noexcept {
  for (;;) {
    struct pollfd p {
      fd, events, 0
    };
    const int ready = poll(&p, 1, left_ms(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR || left_ms(deadline) == 0) return false;
  }
}

}  // namespace

void publish_leave(std::string_view bytes) {
  const int next = g_published.load() == 0 ? 1 : 0;
  const std::size_t size = std::min(bytes.size(), kMostLeave);
  std::copy_n(bytes.data(), size, g_leaves[next].bytes);
  g_leaves[next].size = size;
  g_published.store(next);
}

std::string_view published_leave() noexcept {
  const int at = g_published.load();
  if (at < 0) return {};
  return {g_leaves[at].bytes, g_leaves[at].size};
}

// The descriptor's flags are shared with every process that has the
// terminal open (the shell too): they are put back at once.
bool write_bounded(int fd, std::string_view bytes) noexcept {
  const int saved_errno = errno;
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const std::int64_t deadline = now_ms() + kWayOutWriteMs;
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n == 0 || errno != EAGAIN || !wait_ready(fd, POLLOUT, deadline)) {
      break;
    }
  }
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags);
  errno = saved_errno;
  return bytes.empty();
}

void set_answers_owed(bool owed) noexcept { g_answers_owed.store(owed); }
bool answers_owed() noexcept { return g_answers_owed.load(); }

// CSI ? then parameter bytes (digits, ';' and ':'), ended by 'c'.
bool AnswersEnd::take(std::uint8_t byte) noexcept {
  if (byte == kEsc) {
    state_ = State::kEscape;
    return false;
  }
  switch (state_) {
    case State::kGround: return false;
    case State::kEscape: state_ = byte == '[' ? State::kCsi : State::kGround; return false;
    case State::kCsi: state_ = byte == '?' ? State::kParams : State::kGround; return false;
    case State::kParams:
      if ((byte >= '0' && byte <= '9') || byte == ';' || byte == ':') return false;
      state_ = State::kGround;
      return byte == 'c';
  }
  return false;
}

void take_owed_answers(int fd) noexcept {
  if (!g_answers_owed.exchange(false)) return;
  const int saved_errno = errno;
  const std::int64_t deadline = now_ms() + kOwedAnswersWaitMs;
  AnswersEnd end;
  constexpr std::size_t kChunk = 64;
  std::uint8_t bytes[kChunk];
  while (wait_ready(fd, POLLIN, deadline)) {
    const ssize_t n = read(fd, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (end.take(bytes[i])) {
        errno = saved_errno;
        return;
      }
    }
  }
  errno = saved_errno;
}

}  // namespace platform::posix
