// Byte I/O on operating-system handles.
#include <algorithm>

#include "platform/console_screen.h"
#include "platform/files.h"
#include "streams/textrec.h"

namespace {

// A console showing a Unicode code page counts what it took in characters,
// not bytes, so a short count from it is no loss.
bool counts_characters(std::uint32_t handle) {
  std::uint32_t mode = 0;
  if (!platform::GetConsoleMode(handle, &mode)) return false;
  switch (platform::GetConsoleOutputCP()) {
    case 1200:
    case 1201:
    case 12000:
    case 12001:
    case 65000:
    case 65001: return true;
    default: return false;
  }
}

}  // namespace

std::uint32_t Do_Read(std::uint32_t handle, void* buffer, std::uint32_t count) {
  std::uint32_t got = 0;
  if (platform::ReadFile(handle, buffer, count, &got)) return std::min(got, count);
  Text.Errno = platform::GetLastError();
  if (Text.Errno == platform::kErrorBrokenPipe) {
    // The writer has gone: that is the end of the input, not a failure.
    Text.Errno = 0;
  } else {
    Errno2InOutRes();
  }
  return 0;
}

std::uint32_t Do_Write(std::uint32_t handle, const void* buffer, std::uint32_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  std::uint32_t total = 0;
  // Pipes and terminals may take part of a block; keep going while they
  // make progress.
  while (total < count) {
    std::uint32_t written = 0;
    if (!platform::WriteFile(handle, bytes + total, count - total, &written)) {
      Text.Errno = platform::GetLastError();
      Errno2InOutRes();
      return 0;
    }
    if (written < count - total && counts_characters(handle)) return count;
    if (written == 0) break;
    total += std::min(written, count - total);
  }
  return total;
}

bool Do_IsDevice(std::uint32_t handle) {
  return platform::GetFileType(handle) == platform::kFileTypeChar;
}

void Do_Close(std::uint32_t handle) {
  if (!Do_IsDevice(handle)) platform::CloseHandle(handle);
}
