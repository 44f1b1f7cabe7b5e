#include <cstdint>

#include "platform/exceptions.h"
#include "runtime/fault_filter.h"

namespace {

constexpr int kMaxInstructionBytes = 15;

bool is_prefix(std::uint8_t b) {
  // clang-format off
  switch (b) {
    case 0x26: case 0x2E: case 0x36: case 0x3E:  // segment overrides
    case 0x64: case 0x65: case 0x66: case 0x67:  // FS, GS, operand and address size
    case 0xF0: case 0xF2: case 0xF3:             // LOCK, REPNE, REP
      return true;
    default:
      return false;
  }
  // clang-format on
}

}  // namespace

// Some processors fault on a prefetch of an unmapped address; such a fault
// is not the program's.
bool Is_Prefetch(const void* address) {
  std::uint8_t bytes[16];
  if (!platform::ReadProcessMemory(address, bytes, sizeof bytes, nullptr)) return false;
  for (int i = 0; i < kMaxInstructionBytes; ++i) {
    if (bytes[i] == 0x0F) return bytes[i + 1] == 0x0D || bytes[i + 1] == 0x18;
    if (!is_prefix(bytes[i])) return false;
  }
  return false;
}
