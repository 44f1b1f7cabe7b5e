// What an x86 fault tells beyond its signal: the instruction of a
// breakpoint or of an x87 fault, and a privileged instruction or a quotient
// too large, which the kernel reports as other faults.
#include "platform/posix/faults/fault_code.h"

#include <ucontext.h>

#include "platform/posix/faults/arch/x86/x86_context.h"
#include "platform/posix/faults/signal_context.h"
#include "platform/posix/faults/x86_instruction.h"

namespace platform::posix {

namespace {

constexpr bool kLongMode = sizeof(void*) == 8;

bool read_own_memory(std::uintptr_t address, void* buffer, std::size_t size) {
  return ReadProcessMemory(reinterpret_cast<const void*>(address), buffer, size, nullptr);
}

// The bytes of the instruction at address, up to 15; where the next page
// cannot be read, those up to the end of this one.
std::size_t read_instruction(const void* address, std::uint8_t (&code)[15]) {
  if (ReadProcessMemory(address, code, sizeof code, nullptr)) return sizeof code;
  constexpr std::uintptr_t kPage = 4096;
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  const std::size_t to_page_end = static_cast<std::size_t>(kPage - at % kPage);
  if (to_page_end >= sizeof code || !ReadProcessMemory(address, code, to_page_end, nullptr)) {
    return 0;
  }
  return to_page_end;
}

// The kernel reports a privileged instruction as a general-protection fault
// and a quotient too large as a division by zero: the instruction tells.
std::uint32_t x86_exception_code(std::uint32_t code, int signo, int si_code,
                                 const void* instruction, const void* ucontext) {
  const bool protection = signo == SIGSEGV && si_code == SI_KERNEL;
  const bool division = signo == SIGFPE && si_code == FPE_INTDIV;
  if (!protection && !division) return code;
  std::uint8_t bytes[15];
  const std::size_t size = read_instruction(instruction, bytes);
  if (size == 0) return code;
  if (protection && posix::is_privileged_instruction(bytes, size, kLongMode)) {
    return kStatusPrivilegedInstruction;
  }
  if (division && posix::divides_most_negative_by_minus_one(
                      bytes, size, reinterpret_cast<std::uintptr_t>(instruction),
                      posix::x86_registers(ucontext), kLongMode, read_own_memory)) {
    return kStatusIntegerOverflow;
  }
  return code;
}

}  // namespace

const void* faulting_instruction(int signo, const siginfo_t* info, const FaultContext& context,
                                 const void* ucontext) {
  // int3 reports the instruction after the one-byte breakpoint.
  if (signo == SIGTRAP && info->si_code == SI_KERNEL) {
    return reinterpret_cast<const void*>(context.Ip - 1);
  }
  if (signo == SIGFPE) {
    if (const std::uintptr_t x87 = posix::x87_faulting_instruction(ucontext)) {
      return reinterpret_cast<const void*>(x87);
    }
  }
  return reinterpret_cast<const void*>(context.Ip);
}

std::uint32_t processor_exception_code(std::uint32_t code, int signo, const siginfo_t* info,
                                       const void* instruction, const void* ucontext) {
  return x86_exception_code(code, signo, info->si_code, instruction, ucontext);
}

std::uintptr_t access_kind(const void* ucontext) {
  // The page-fault error code: bit 1 a write, bit 4 an instruction fetch.
  const auto error = static_cast<const ucontext_t*>(ucontext)->uc_mcontext.gregs[REG_ERR];
  if (error & 0x10) return 8;
  return (error & 0x2) ? 1 : 0;
}

}  // namespace platform::posix
