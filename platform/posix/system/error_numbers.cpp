/*
 * Turns an errno value into the callers' error numbering by walking a small table from the top,
 * and shifts whatever the table lacks into a range of its own.
 */
#include "platform/posix/system/error_numbers.h"

#include <cerrno>

#include "platform/files.h"

namespace platform::posix {
namespace {

struct ErrnoMapping {
  int err;
  std::uint32_t system_error;
};

// Several errno values may share one result, so the mapping cannot be reversed: ENOSPC and EDQUOT
// both come out as disk full.
constexpr ErrnoMapping kErrnoMap[] = {
    {EBADF, kErrorInvalidHandle},      {EPIPE, kErrorBrokenPipe},
    {ENOSPC, kErrorDiskFull},          {EDQUOT, kErrorDiskFull},
    {EROFS, kErrorWriteProtect},       {EIO, kErrorGenFailure},
    {EACCES, kErrorAccessDenied},      {EPERM, kErrorAccessDenied},
    {ENOENT, kErrorFileNotFound},      {EEXIST, kErrorAlreadyExists},
    {ENOTEMPTY, kErrorDirNotEmpty},    {EBUSY, kErrorSharingViolation},
    {ETXTBSY, kErrorSharingViolation}, {ENOMEM, kErrorNotEnoughMemory},
    {EINVAL, kErrorInvalidParameter},
    // A directory opened as a file is refused as access denied.
    {EISDIR, kErrorAccessDenied},
};

}  // namespace

std::uint32_t system_error_from_errno(int err) {
  for (const ErrnoMapping& m : kErrnoMap) {
    if (m.err == err) return m.system_error;
  }
  // An errno of 4 without a row becomes 10004; 0 has no row either and gives 10000, not success.
  return static_cast<std::uint32_t>(err) + kUnmappedErrnoBase;
}

}  // namespace platform::posix
