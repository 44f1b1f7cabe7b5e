// The registers of a signal's saved user context on 64-bit Arm; the
// processor does not say what an access fault tried.
#include "platform/posix/faults/register_slots.h"

#include <ucontext.h>

#include "platform/posix/faults/signal_context.h"

namespace platform::posix {

RegisterSlots register_slots(void* ucontext) {
  auto* uc = static_cast<ucontext_t*>(ucontext);
  mcontext_t& m = uc->uc_mcontext;
  return {reinterpret_cast<std::uintptr_t*>(&m.pc), reinterpret_cast<std::uintptr_t*>(&m.sp),
          reinterpret_cast<std::uintptr_t*>(&m.regs[29])};
}

void follow_new_ip(void*) {}

std::uintptr_t access_kind(const void* ucontext) {
  (void)ucontext;
  return 0;
}

}  // namespace platform::posix
