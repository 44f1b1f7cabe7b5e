// What a fault's signal does not tell and the processor does: the
// instruction that faulted and the fault's exception code, each processor
// family's in its own file, arch/<cpu>/fault_code.cpp.
#pragma once

#include <signal.h>

#include <cstdint>

#include "platform/exceptions.h"

namespace platform::posix {

// The faulting instruction, where the saved context's instruction pointer
// is not it.
const void* faulting_instruction(int signo, const siginfo_t* info, const FaultContext& context,
                                 const void* ucontext);
// The exception code of the fault, given the one its signal makes.
std::uint32_t processor_exception_code(std::uint32_t code, int signo, const siginfo_t* info,
                                       const void* instruction, const void* ucontext);

}  // namespace platform::posix
