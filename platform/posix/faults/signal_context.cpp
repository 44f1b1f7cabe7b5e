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
#if defined(__x86_64__)
  greg_t* g = uc->uc_mcontext.gregs;
  return {reinterpret_cast<std::uintptr_t*>(&g[REG_RIP]),
          reinterpret_cast<std::uintptr_t*>(&g[REG_RSP]),
          reinterpret_cast<std::uintptr_t*>(&g[REG_RBP])};
#elif defined(__i386__)
  greg_t* g = uc->uc_mcontext.gregs;
  return {reinterpret_cast<std::uintptr_t*>(&g[REG_EIP]),
          reinterpret_cast<std::uintptr_t*>(&g[REG_ESP]),
          reinterpret_cast<std::uintptr_t*>(&g[REG_EBP])};
#elif defined(__aarch64__)
  mcontext_t& m = uc->uc_mcontext;
  return {reinterpret_cast<std::uintptr_t*>(&m.pc), reinterpret_cast<std::uintptr_t*>(&m.sp),
          reinterpret_cast<std::uintptr_t*>(&m.regs[29])};
#else
#error "no register layout of the signal context for this processor"
#endif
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
#if defined(__x86_64__) || defined(__i386__)
  // The page-fault error code: bit 1 a write, bit 4 an instruction fetch.
  const auto error = static_cast<const ucontext_t*>(ucontext)->uc_mcontext.gregs[REG_ERR];
  if (error & 0x10) return 8;
  return (error & 0x2) ? 1 : 0;
#else
  (void)ucontext;
  return 0;
#endif
}

}  // namespace platform::posix
