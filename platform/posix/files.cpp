// Standard handles and byte I/O on descriptors and the console.
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/model/console_read.h"
#include "platform/posix/posix_console.h"
#include "platform/posix/system/error_numbers.h"
#include "platform/posix/system/write_all.h"

namespace platform {
namespace {

using posix::PosixConsole;

bool fail(std::uint32_t error) {
  PosixConsole::instance().set_last_error(error);
  return false;
}

bool fail_errno() { return fail(posix::system_error_from_errno(errno)); }

int to_fd(Handle h) { return h > INT_MAX ? -1 : static_cast<int>(h); }

std::uint32_t file_type_of(mode_t mode) {
  if (S_ISCHR(mode)) return kFileTypeChar;
  if (S_ISREG(mode)) return kFileTypeDisk;
  if (S_ISFIFO(mode) || S_ISSOCK(mode)) return kFileTypePipe;
  return kFileTypeUnknown;
}

bool read_fd(int fd, void* buffer, std::uint32_t count, std::uint32_t* read_count) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, count);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return fail_errno();
  *read_count = static_cast<std::uint32_t>(n);
  return true;
}

// Output to the terminal behind the console goes after what the model
// still has to draw, so it is presented first.
bool write_fd(PosixConsole& c, int fd, const void* buffer, std::uint32_t count,
              std::uint32_t* written) {
  const char* bytes = static_cast<const char*>(buffer);
  bool ok;
  if (c.terminal().started() && isatty(fd) == 1) {
    c.present();
    ok = c.terminal().write_through(fd, bytes, count, written);
  } else {
    std::size_t done = 0;
    ok = posix::write_all(fd, bytes, count, &done);
    *written = static_cast<std::uint32_t>(done);
  }
  return ok || fail_errno();
}

}  // namespace

std::uint32_t GetFileType(Handle h) {
  struct stat st {};
  if (to_fd(h) < 0 || fstat(to_fd(h), &st) != 0) {
    if (to_fd(h) < 0) errno = EBADF;
    fail_errno();
    return kFileTypeUnknown;
  }
  return file_type_of(st.st_mode);
}

bool ReadFile(Handle h, void* buffer, std::uint32_t count, std::uint32_t* read_count) {
  PosixConsole& c = PosixConsole::instance();
  std::uint32_t ignored = 0;
  if (read_count == nullptr) read_count = &ignored;
  *read_count = 0;
  if (to_fd(h) < 0) return fail(kErrorInvalidHandle);
  if (c.input_source(h) == InputSource::kConsole) {
    // The terminal's bytes go through the key decoder here too, so that the
    // answers to the start-up queries, which may come at any time, are
    // never read as input. A resize ends the wait, and the next present
    // draws the screen again at the new size.
    return read_console_keys(c, buffer, count, read_count);
  }
  // A read of a redirected standard input may block: what the model holds
  // is shown before it.
  if (h == STDIN_FILENO) c.present();
  return read_fd(to_fd(h), buffer, count, read_count);
}

bool WriteFile(Handle h, const void* buffer, std::uint32_t count, std::uint32_t* written) {
  PosixConsole& c = PosixConsole::instance();
  std::uint32_t ignored = 0;
  if (written == nullptr) written = &ignored;
  *written = 0;
  if (to_fd(h) < 0) return fail(kErrorInvalidHandle);
  if (c.is_console_output(h)) {
    if (c.screen(h) == nullptr) return false;
    c.teletype(static_cast<const char*>(buffer), count, c.attribute());
    *written = count;
    return true;
  }
  return write_fd(c, to_fd(h), buffer, count, written);
}

bool CloseHandle(Handle h) {
  if (to_fd(h) < 0) return fail(kErrorInvalidHandle);
  return ::close(to_fd(h)) == 0 || fail_errno();
}

}  // namespace platform
