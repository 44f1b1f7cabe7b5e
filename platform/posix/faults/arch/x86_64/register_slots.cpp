// The registers of a signal's saved user context on x86-64, and what the
// x86 fault handling reads of it besides.
#include "platform/posix/faults/register_slots.h"

#include <ucontext.h>

#include <iterator>

#include "platform/posix/faults/arch/x86/x86_context.h"

namespace platform::posix {

// The slots point into the saved context itself, so a value stored through them is what the thread
// resumes with once the handler returns.
RegisterSlots register_slots(void* ucontext) {
  auto* uc = static_cast<ucontext_t*>(ucontext);
  greg_t* g = uc->uc_mcontext.gregs;
  return {reinterpret_cast<std::uintptr_t*>(&g[REG_RIP]),
          reinterpret_cast<std::uintptr_t*>(&g[REG_RSP]),
          reinterpret_cast<std::uintptr_t*>(&g[REG_RBP])};
}

// The new RIP alone says where the thread resumes; no other saved state has to follow it.
void follow_new_ip(void*) {}

X86Registers x86_registers(const void* ucontext) {
  const auto* g = static_cast<const ucontext_t*>(ucontext)->uc_mcontext.gregs;
  // The instruction decoder indexes gpr by the register number in ModRM and SIB, extended by REX,
  // so this order must match the encoding: rm 1 with REX.B set gives 9, which is R9.
  constexpr int kOrder[] = {REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP,
                            REG_RSI, REG_RDI, REG_R8,  REG_R9,  REG_R10, REG_R11,
                            REG_R12, REG_R13, REG_R14, REG_R15};
  X86Registers r{};
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    r.gpr[i] = static_cast<std::uint64_t>(static_cast<std::uintptr_t>(g[kOrder[i]]));
  }
  return r;
}

std::uintptr_t x87_faulting_instruction(const void* ucontext) {
  constexpr int kX87FloatingPointError = 16;  // #MF; SSE faults are #XM, 19
  const auto& m = static_cast<const ucontext_t*>(ucontext)->uc_mcontext;
  // On 0 faulting_instruction falls back to the saved instruction pointer.
  if (m.gregs[REG_TRAPNO] != kX87FloatingPointError || m.fpregs == nullptr) return 0;
  return static_cast<std::uintptr_t>(m.fpregs->rip);
}

}  // namespace platform::posix
