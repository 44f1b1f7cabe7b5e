#include "platform/posix/faults/signal_context.h"

#include <ucontext.h>

#include <iterator>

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
#elif defined(__arm__)
  mcontext_t& m = uc->uc_mcontext;
  return {reinterpret_cast<std::uintptr_t*>(&m.arm_pc),
          reinterpret_cast<std::uintptr_t*>(&m.arm_sp),
          reinterpret_cast<std::uintptr_t*>(&m.arm_fp)};
#else
#error "no register layout of the signal context for this processor"
#endif
}

#if defined(__arm__)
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
#endif

}  // namespace

FaultContext context_from_ucontext(const void* ucontext) {
  const RegisterSlots r = slots_of(static_cast<ucontext_t*>(const_cast<void*>(ucontext)));
  return FaultContext{*r.ip, *r.sp, *r.fp, kForeignStack};
}

void write_back_context(void* ucontext, const FaultContext& context) {
  const RegisterSlots r = slots_of(static_cast<ucontext_t*>(ucontext));
#if defined(__arm__)
  const std::uintptr_t original_ip = *r.ip;
#endif
  *r.ip = context.Ip;
  *r.sp = context.Sp;
  *r.fp = context.Fp;
#if defined(__arm__)
  if (*r.ip != original_ip) set_instruction_set(static_cast<ucontext_t*>(ucontext));
#endif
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

#if defined(__x86_64__) || defined(__i386__)
X86Registers x86_registers(const void* ucontext) {
  const auto* g = static_cast<const ucontext_t*>(ucontext)->uc_mcontext.gregs;
#if defined(__x86_64__)
  constexpr int kOrder[] = {REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP,
                            REG_RSI, REG_RDI, REG_R8,  REG_R9,  REG_R10, REG_R11,
                            REG_R12, REG_R13, REG_R14, REG_R15};
#else
  constexpr int kOrder[] = {REG_EAX, REG_ECX, REG_EDX, REG_EBX,
                            REG_ESP, REG_EBP, REG_ESI, REG_EDI};
#endif
  X86Registers r{};
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    r.gpr[i] = static_cast<std::uint64_t>(static_cast<std::uintptr_t>(g[kOrder[i]]));
  }
  return r;
}

std::uintptr_t x87_faulting_instruction(const void* ucontext) {
  constexpr int kX87FloatingPointError = 16;  // #MF; SSE faults are #XM, 19
  const auto& m = static_cast<const ucontext_t*>(ucontext)->uc_mcontext;
  if (m.gregs[REG_TRAPNO] != kX87FloatingPointError || m.fpregs == nullptr) return 0;
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(m.fpregs->rip);
#else
  return static_cast<std::uintptr_t>(m.fpregs->ipoff);
#endif
}
#endif

}  // namespace platform::posix
