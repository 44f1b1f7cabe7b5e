// A processor whose faults tell nothing beyond their signal: the saved
// instruction pointer is the faulting instruction, and the signal's code
// the fault's.
#include "platform/posix/faults/fault_code.h"

#include "platform/posix/faults/signal_context.h"

namespace platform::posix {

const void* faulting_instruction(int signo, const siginfo_t* info, const FaultContext& context,
                                 const void* ucontext) {
  (void)signo;
  (void)info;
  (void)ucontext;
  return reinterpret_cast<const void*>(context.Ip);
}

std::uint32_t processor_exception_code(std::uint32_t code, int signo, const siginfo_t* info,
                                       const void* instruction, const void* ucontext) {
  (void)signo;
  (void)info;
  (void)instruction;
  (void)ucontext;
  return code;
}

// The processor does not say what an access fault tried.
std::uintptr_t access_kind(const void* ucontext) {
  (void)ucontext;
  return 0;
}

}  // namespace platform::posix
