// Where a signal's saved user context keeps the registers the fault filter
// sees; each processor's in its own file, arch/<abi>/register_slots.cpp.
#pragma once

#include <cstdint>

namespace platform::posix {

struct RegisterSlots {
  std::uintptr_t* ip;
  std::uintptr_t* sp;
  std::uintptr_t* fp;
};

RegisterSlots register_slots(void* ucontext);

// The context is to resume at a new instruction pointer: whatever else the
// processor keeps of where it runs follows (32-bit Arm's instruction set).
void follow_new_ip(void* ucontext);

}  // namespace platform::posix
