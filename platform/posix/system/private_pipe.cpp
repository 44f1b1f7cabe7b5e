/*
 * Makes a pipe and lifts each end that landed on descriptor 0, 1 or 2 to 3 or above, handing the
 * pair over only when both ends succeeded.
 */
#include "platform/posix/system/private_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::posix {
namespace {

constexpr int kFirstPrivateFd = 3;

// Moves a descriptor up past the standard ones, closed on exec either way.
bool move_up(int& fd) {
  if (fd >= kFirstPrivateFd) return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
  // With standard input closed, pipe may give 0 and 3: 0 is duplicated to 4 and closed, 3 stays.
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, kFirstPrivateFd);
  const int saved = errno;
  close(fd);
  errno = saved;
  fd = moved;
  return moved >= 0;
}

}  // namespace

bool private_pipe(int fds[2]) {
  int ends[2];
  if (pipe(ends) != 0) return false;
  const bool ok_read = move_up(ends[0]);
  const bool ok_write = move_up(ends[1]);
  if (!ok_read || !ok_write) {
    const int saved = errno;
    // A failed duplication has already closed its original and left -1 here.
    if (ends[0] >= 0) close(ends[0]);
    if (ends[1] >= 0) close(ends[1]);
    errno = saved;
    return false;
  }
  fds[0] = ends[0];
  fds[1] = ends[1];
  return true;
}

}  // namespace platform::posix
