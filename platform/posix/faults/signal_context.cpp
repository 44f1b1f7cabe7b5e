// A signal's saved registers read out and written back, through the slots
// each processor names for them.
#include "platform/posix/faults/signal_context.h"

#include "platform/posix/faults/register_slots.h"

namespace platform::posix {

FaultContext context_from_ucontext(const void* ucontext) {
  const RegisterSlots r = register_slots(const_cast<void*>(ucontext));
  return FaultContext{*r.ip, *r.sp, *r.fp, kForeignStack};
}

void write_back_context(void* ucontext, const FaultContext& context) {
  const RegisterSlots r = register_slots(ucontext);
  const std::uintptr_t original_ip = *r.ip;
  *r.ip = context.Ip;
  *r.sp = context.Sp;
  *r.fp = context.Fp;
  if (*r.ip != original_ip) follow_new_ip(ucontext);
}

}  // namespace platform::posix
