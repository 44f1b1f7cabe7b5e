// Reading the own process's memory without faulting, and the start-up
// information.
#include "platform/exceptions.h"
#include "platform/win32/native.h"

namespace platform {

bool ReadProcessMemory(const void* address, void* buffer, std::size_t size, std::size_t* read) {
  SIZE_T done = 0;
  const BOOL ok = ::ReadProcessMemory(::GetCurrentProcess(), address, buffer, size, &done);
  if (read != nullptr) *read = done;
  return ok != 0 && done == size;
}

void GetStartupInfoA(StartupInfo* info) {
  STARTUPINFOA native{};
  native.cb = sizeof native;
  ::GetStartupInfoA(&native);
  info->dwFlags = native.dwFlags;
  info->wShowWindow = native.wShowWindow;
}

}  // namespace platform
