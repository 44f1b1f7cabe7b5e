// The bounds of the main thread's stack on Windows, either processor: the
// top from the thread's information block, the bottom as the base of the
// region the system reserved for the stack. Windows 7 has no call that
// gives both.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

namespace platform {

struct StackLimits {
  std::uintptr_t low = 0;   // the reserved region's base
  std::uintptr_t high = 0;  // one past the stack's first byte
};

// The thread's information block, by the pointer to itself that it holds
// at the start of the thread's segment (the system's NtCurrentTeb reads it
// the same way, in a form GCC warns of).
inline const NT_TIB* thread_information_block() {
  const NT_TIB* tib = nullptr;
#if defined(__x86_64__)
  __asm__("movq %%gs:0x30, %0" : "=r"(tib));
#else
  __asm__("movl %%fs:0x18, %0" : "=r"(tib));
#endif
  return tib;
}

// Read from the block of the thread that calls it, wherever its stack
// pointer is now: the stack the exit path runs on after an overflow is not
// the one the block names.
inline StackLimits main_stack_limits() {
  const NT_TIB* const tib = thread_information_block();
  StackLimits limits;
  limits.high = reinterpret_cast<std::uintptr_t>(tib->StackBase);
  MEMORY_BASIC_INFORMATION region{};
  if (::VirtualQuery(reinterpret_cast<const void*>(limits.high - 1), &region, sizeof region) != 0) {
    limits.low = reinterpret_cast<std::uintptr_t>(region.AllocationBase);
  } else {
    limits.low = reinterpret_cast<std::uintptr_t>(tib->StackLimit);
  }
  return limits;
}

}  // namespace platform
