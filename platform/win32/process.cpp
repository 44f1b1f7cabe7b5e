// The tick counter, the program's load address and the end of the process.
#include "platform/process.h"

#include "platform/win32/native.h"

namespace platform {

std::uint32_t GetTickCount() { return ::GetTickCount(); }

std::uintptr_t GetModuleHandleA(const char* name) {
  return reinterpret_cast<std::uintptr_t>(::GetModuleHandleA(name));
}

std::uintptr_t GetLinkedImageBase(std::uintptr_t module) {
  const auto base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return static_cast<std::uintptr_t>(nt->OptionalHeader.ImageBase);
}

// The console needs no putting back: the program leaves the screen, the
// colours and the modes as they are, and the output code page was restored
// after each write.
void ExitProcess(std::uint32_t exit_code) { ::ExitProcess(exit_code); }

}  // namespace platform
