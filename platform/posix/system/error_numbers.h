// The operating system's error numbers in the system error numbering the
// program's callers expect (see files.h).
#pragma once

#include <cstdint>

namespace platform::posix {

// Errors with no counterpart pass as errno + kUnmappedErrnoBase, clear of
// every number the callers know.
inline constexpr std::uint32_t kUnmappedErrnoBase = 10000;

std::uint32_t system_error_from_errno(int err);

}  // namespace platform::posix
