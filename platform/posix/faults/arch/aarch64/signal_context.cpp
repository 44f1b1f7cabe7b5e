// The registers of a signal's saved user context on 64-bit Arm; the
// processor does not say what an access fault tried.
#include "platform/posix/faults/signal_context.h"

#include <ucontext.h>

namespace platform::posix {

namespace {

struct RegisterSlots {
  std::uintptr_t* ip;
  std::uintptr_t* sp;
  std::uintptr_t* fp;
};

RegisterSlots slots_of(ucontext_t* uc) {
  mcontext_t& m = uc->uc_mcontext;
  return {reinterpret_cast<std::uintptr_t*>(&m.pc), reinterpret_cast<std::uintptr_t*>(&m.sp),
          reinterpret_cast<std::uintptr_t*>(&m.regs[29])};
}

}  // namespace

FaultContext context_from_ucontext(const void* ucontext) {
  const RegisterSlots r = slots_of(static_cast<ucontext_t*>(const_cast<void*>(ucontext)));
  return FaultContext{*r.ip, *r.sp, *r.fp, kForeignStack};
}

void write_back_context(void* ucontext, const FaultContext& context) {
  const RegisterSlots r = slots_of(static_cast<ucontext_t*>(ucontext));
  *r.ip = context.Ip;
  *r.sp = context.Sp;
  *r.fp = context.Fp;
}

std::uintptr_t access_kind(const void* ucontext) {
  (void)ucontext;
  return 0;
}

}  // namespace platform::posix
