/*
 * Keeps one process-wide pipe whose descriptors sit in atomics, so a signal handler can read them.
 * Opening comes first; until then signalling and draining return without effect.
 */
#include "platform/posix/system/wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/posix/system/private_pipe.h"

namespace platform::posix {
namespace {

std::atomic<int> g_read_end{-1};
std::atomic<int> g_write_end{-1};

bool set_nonblocking(int fd) { return fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) == 0; }

}  // namespace

bool wake_pipe_open() {
  if (g_read_end.load() >= 0) return true;
  int fds[2];
  if (!private_pipe(fds)) return false;
  if (!set_nonblocking(fds[0]) || !set_nonblocking(fds[1])) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  // The write end is stored first: whoever sees a read end to poll can count on the write end
  // being set.
  g_write_end.store(fds[1]);
  g_read_end.store(fds[0]);
  return true;
}

int wake_pipe_fd() { return g_read_end.load(); }

void wake_pipe_signal() noexcept {
  const int fd = g_write_end.load();
  if (fd < 0) return;
  // The interrupted code may be about to read errno.
  const int saved_errno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
  errno = saved_errno;
}

void wake_pipe_drain() {
  const int fd = g_read_end.load();
  if (fd < 0) return;
  char bytes[64];
  // Ends once the non-blocking read finds the pipe empty.
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace platform::posix
