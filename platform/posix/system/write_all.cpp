/*
 * Advances by what each write accepted: if 40 of 100 bytes go out, the next call starts at byte 40
 * with 60 left.
 */
#include "platform/posix/system/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace platform::posix {

bool write_all(int fd, const char* data, std::size_t count, std::size_t* done) {
  std::size_t sent = 0;
  bool ok = true;
  while (sent < count) {
    ssize_t n = write(fd, data + sent, count - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    sent += static_cast<std::size_t>(n);
  }
  if (done) *done = sent;
  return ok;
}

}  // namespace platform::posix
