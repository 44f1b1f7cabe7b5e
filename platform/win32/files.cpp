// Standard handles and byte I/O on the system's handles.
#include "platform/files.h"

#include "platform/win32/native.h"

namespace platform {

using win32::from_native;
using win32::to_native;

Handle GetStdHandle(std::int32_t which) {
  // The system defines its standard handle numbers as small negatives cast to DWORD, so -11
  // becomes 0xFFFFFFF5 here.
  return from_native(::GetStdHandle(static_cast<DWORD>(which)));
}

std::uint32_t GetFileType(Handle h) { return ::GetFileType(to_native(h)); }

bool ReadFile(Handle h, void* buffer, std::uint32_t count, std::uint32_t* read) {
  DWORD done = 0;
  const BOOL ok = ::ReadFile(to_native(h), buffer, count, &done, nullptr);
  // A failed read always reports 0 bytes. Success with 0 bytes stays true, and
  // RedirectedInput::refill takes either result as the end of the input.
  if (read != nullptr) *read = ok ? done : 0;
  return ok != 0;
}

bool WriteFile(Handle h, const void* buffer, std::uint32_t count, std::uint32_t* written) {
  DWORD done = 0;
  const BOOL ok = ::WriteFile(to_native(h), buffer, count, &done, nullptr);
  if (written != nullptr) *written = ok ? done : 0;
  return ok != 0;
}

bool CloseHandle(Handle h) { return ::CloseHandle(to_native(h)) != 0; }

bool GetConsoleMode(Handle h, std::uint32_t* mode) {
  DWORD value = 0;
  // The call fails for a handle that is not a console, and mode is then left unwritten.
  if (!::GetConsoleMode(to_native(h), &value)) return false;
  if (mode != nullptr) *mode = value;
  return true;
}

std::uint32_t GetLastError() { return ::GetLastError(); }

}  // namespace platform
