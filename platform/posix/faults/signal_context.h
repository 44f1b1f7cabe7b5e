// The registers of a signal's saved user context that the fault filter
// sees, read out and written back.
#pragma once

#include "platform/exceptions.h"
#include "platform/posix/faults/x86_instruction.h"

namespace platform::posix {

FaultContext context_from_ucontext(const void* ucontext);
void write_back_context(void* ucontext, const FaultContext& context);
// What an access fault tried: 0 read, 1 write, 8 execute (0 where the
// processor does not say).
std::uintptr_t access_kind(const void* ucontext);

#if defined(__x86_64__) || defined(__i386__)
// The general registers, in the instruction set's encoding order.
X86Registers x86_registers(const void* ucontext);
// For a fault of the x87 unit, which the processor raises at the next
// floating-point instruction, the address of the x87 instruction that
// caused it; 0 for any other fault.
std::uintptr_t x87_faulting_instruction(const void* ucontext);
#endif

}  // namespace platform::posix
