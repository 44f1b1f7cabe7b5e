// Where a signal's saved user context on 32-bit Arm keeps its registers,
// and the instruction set a resumed thread runs in.
#include "platform/posix/faults/register_slots.h"

#include <ucontext.h>

namespace platform::posix {

namespace {

// The status register's Thumb state (T) and the state of a Thumb If-Then
// block: an address with bit 0 set resumes as Thumb code, any other as Arm
// code, outside any such block.
constexpr unsigned long kThumbState = 1ul << 5;
constexpr unsigned long kIfThenState = (0x3ful << 10) | (0x3ul << 25);

void set_instruction_set(ucontext_t* uc) {
  unsigned long& cpsr = uc->uc_mcontext.arm_cpsr;
  unsigned long& pc = uc->uc_mcontext.arm_pc;
  cpsr &= ~(kThumbState | kIfThenState);
  if (pc & 1) {
    cpsr |= kThumbState;
    pc &= ~1ul;
  }
}

}  // namespace

RegisterSlots register_slots(void* ucontext) {
  mcontext_t& m = static_cast<ucontext_t*>(ucontext)->uc_mcontext;
  return {reinterpret_cast<std::uintptr_t*>(&m.arm_pc),
          reinterpret_cast<std::uintptr_t*>(&m.arm_sp),
          reinterpret_cast<std::uintptr_t*>(&m.arm_fp)};
}

void follow_new_ip(void* ucontext) { set_instruction_set(static_cast<ucontext_t*>(ucontext)); }

}  // namespace platform::posix
