// What a 32-bit Arm fault tells beyond its signal: a division by zero,
// which the processor does not fault on.
#include "platform/posix/faults/fault_code.h"

#include <unistd.h>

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
  (void)instruction;
  (void)ucontext;
  // 32-bit Arm has no division fault: GCC's division routines raise SIGFPE
  // themselves on a division by zero.
  if (signo == SIGFPE && info->si_code == SI_TKILL && info->si_pid == getpid()) {
    return kStatusIntegerDivideByZero;
  }
  return code;
}

// The processor does not say what an access fault tried.
std::uintptr_t access_kind(const void* ucontext) {
  (void)ucontext;
  return 0;
}

}  // namespace platform::posix
