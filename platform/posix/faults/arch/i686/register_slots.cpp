// The registers of a signal's saved user context on 32-bit x86, and what
// the x86 fault handling reads of it besides.
#include "platform/posix/faults/register_slots.h"

#include <ucontext.h>

#include <iterator>

#include "platform/posix/faults/arch/x86/x86_context.h"

namespace platform::posix {

RegisterSlots register_slots(void* ucontext) {
  auto* uc = static_cast<ucontext_t*>(ucontext);
  greg_t* g = uc->uc_mcontext.gregs;
  return {reinterpret_cast<std::uintptr_t*>(&g[REG_EIP]),
          reinterpret_cast<std::uintptr_t*>(&g[REG_ESP]),
          reinterpret_cast<std::uintptr_t*>(&g[REG_EBP])};
}

void follow_new_ip(void*) {}

X86Registers x86_registers(const void* ucontext) {
  const auto* g = static_cast<const ucontext_t*>(ucontext)->uc_mcontext.gregs;
  constexpr int kOrder[] = {REG_EAX, REG_ECX, REG_EDX, REG_EBX,
                            REG_ESP, REG_EBP, REG_ESI, REG_EDI};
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
  return static_cast<std::uintptr_t>(m.fpregs->ipoff);
}

}  // namespace platform::posix
