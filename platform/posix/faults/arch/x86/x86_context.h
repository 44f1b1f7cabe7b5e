// What the x86 fault handling reads of a signal's saved user context
// beyond the registers every processor has; each x86 ABI's in its
// signal_context.cpp.
#pragma once

#include <cstdint>

#include "platform/posix/faults/x86_instruction.h"

namespace platform::posix {

// The general registers, in the instruction set's encoding order.
X86Registers x86_registers(const void* ucontext);
// For a fault of the x87 unit, which the processor raises at the next
// floating-point instruction, the address of the x87 instruction that
// caused it; 0 for any other fault.
std::uintptr_t x87_faulting_instruction(const void* ucontext);

}  // namespace platform::posix
