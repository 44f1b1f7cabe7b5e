// Standard handles and byte I/O.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

Handle GetStdHandle(std::int32_t which);
std::uint32_t GetFileType(Handle h);
bool ReadFile(Handle h, void* buffer, std::uint32_t count, std::uint32_t* read);
bool WriteFile(Handle h, const void* buffer, std::uint32_t count, std::uint32_t* written);
bool CloseHandle(Handle h);
bool GetConsoleMode(Handle h, std::uint32_t* mode);

// The error number of the last failed call, in the system error numbering
// below whatever the operating system itself uses.
std::uint32_t GetLastError();

inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;
inline constexpr std::uint32_t kErrorNotEnoughMemory = 8;
inline constexpr std::uint32_t kErrorWriteProtect = 19;
inline constexpr std::uint32_t kErrorWriteFault = 29;
inline constexpr std::uint32_t kErrorReadFault = 30;
inline constexpr std::uint32_t kErrorGenFailure = 31;
inline constexpr std::uint32_t kErrorSharingViolation = 32;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorBrokenPipe = 109;
inline constexpr std::uint32_t kErrorDiskFull = 112;
inline constexpr std::uint32_t kErrorDirNotEmpty = 145;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;

}  // namespace platform
