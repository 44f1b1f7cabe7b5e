// Reading the own process's memory without faulting, and the start-up
// information.
#include <errno.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstring>

#include "platform/exceptions.h"
#include "platform/posix/system/private_pipe.h"

namespace platform {

namespace {

int probe_pipe[2] = {-1, -1};

// Where the system refuses process_vm_readv: a write into a pipe reports an
// unreadable source as EFAULT instead of faulting.
bool read_through_pipe(const void* address, void* buffer, std::size_t size) {
  if (probe_pipe[0] < 0 && !posix::private_pipe(probe_pipe)) return false;
  const ssize_t put = write(probe_pipe[1], address, size);
  if (put <= 0) return false;
  const ssize_t got = read(probe_pipe[0], buffer, static_cast<std::size_t>(put));
  return got == put && static_cast<std::size_t>(put) == size;
}

}  // namespace

// Async-signal-safe: the fault filter calls it.
bool ReadProcessMemory(const void* address, void* buffer, std::size_t size, std::size_t* read) {
  if (read != nullptr) *read = 0;
  iovec local{buffer, size};
  iovec remote{const_cast<void*>(address), size};
  const ssize_t n = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  if (n >= 0) {
    if (read != nullptr) *read = static_cast<std::size_t>(n);
    return static_cast<std::size_t>(n) == size;
  }
  if (errno != ENOSYS && errno != EPERM) return false;
  // The pipe holds at least a page, so small reads never block.
  if (size > 4096 || !read_through_pipe(address, buffer, size)) return false;
  if (read != nullptr) *read = size;
  return true;
}

void GetStartupInfoA(StartupInfo* info) {
  // A terminal program has no window to show.
  std::memset(info, 0, sizeof *info);
}

}  // namespace platform
