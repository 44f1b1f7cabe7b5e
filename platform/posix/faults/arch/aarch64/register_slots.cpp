// Where a signal's saved user context on 64-bit Arm keeps its registers.
#include "platform/posix/faults/register_slots.h"

#include <ucontext.h>

namespace platform::posix {

RegisterSlots register_slots(void* ucontext) {
  auto* uc = static_cast<ucontext_t*>(ucontext);
  mcontext_t& m = uc->uc_mcontext;
  return {reinterpret_cast<std::uintptr_t*>(&m.pc), reinterpret_cast<std::uintptr_t*>(&m.sp),
          reinterpret_cast<std::uintptr_t*>(&m.regs[29])};
}

void follow_new_ip(void*) {}

}  // namespace platform::posix
