// What the faulting x86 instruction was, where the kernel's report does not
// say: a general-protection fault (SIGSEGV with SI_KERNEL) from a privileged
// instruction, and a divide error (SIGFPE, FPE_INTDIV) from dividing the
// most negative number by -1. Pure functions of the instruction's bytes and
// the registers, for both the 64-bit and the 32-bit instruction set.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::posix {

// The faulting thread's general registers in encoding order (eax/rax, ecx,
// edx, ebx, esp, ebp, esi, edi, then r8 to r15).
struct X86Registers {
  std::uint64_t gpr[16];
};

// Reads size bytes of the own memory at address; false when it cannot.
using MemoryReader = bool (*)(std::uintptr_t address, void* buffer, std::size_t size);

// Whether the instruction in code (size bytes at most, up to 15 used) is
// one that only the kernel may run: HLT, CLI, STI, IN, OUT, INS, OUTS,
// CLTS, INVD, WBINVD, WRMSR, RDMSR, moves to and from control and debug
// registers, and the loads of descriptor tables, task and machine status.
bool is_privileged_instruction(const std::uint8_t* code, std::size_t size, bool long_mode);

// Whether the instruction in code, at address ip, is a signed division
// (IDIV) whose divisor is -1 and whose dividend is the most negative number
// of its operand size (sign-extended into the high half): the one division
// whose quotient does not fit. A memory divisor is read through read.
bool divides_most_negative_by_minus_one(const std::uint8_t* code, std::size_t size,
                                        std::uintptr_t ip, const X86Registers& registers,
                                        bool long_mode, MemoryReader read);

}  // namespace platform::posix
