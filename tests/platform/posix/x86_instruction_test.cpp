// The faulting x86 instruction told apart where the kernel's report does
// not: privileged instructions, and the one signed division whose quotient
// does not fit.
#include "platform/posix/faults/x86_instruction.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

using platform::posix::divides_most_negative_by_minus_one;
using platform::posix::is_privileged_instruction;
using platform::posix::X86Registers;

struct PrivilegedCase {
  std::vector<std::uint8_t> code;
  bool long_mode;
  bool privileged;
};

// clang-format off
const PrivilegedCase kPrivileged[] = {
    {{0xF4}, true, true},                    // hlt
    {{0xFA}, false, true},                   // cli
    {{0xFB}, true, true},                    // sti
    {{0xE4, 0x60}, true, true},              // in al, 0x60
    {{0xEE}, false, true},                   // out dx, al
    {{0xF3, 0x6C}, true, true},              // rep insb
    {{0x0F, 0x06}, true, true},              // clts
    {{0x0F, 0x09}, false, true},             // wbinvd
    {{0x0F, 0x22, 0xD8}, true, true},        // mov cr3, rax
    {{0x0F, 0x21, 0xC0}, false, true},       // mov eax, dr0
    {{0x0F, 0x30}, true, true},              // wrmsr
    {{0x0F, 0x32}, false, true},             // rdmsr
    {{0x0F, 0x01, 0x10}, true, true},        // lgdt [rax]
    {{0x0F, 0x01, 0x38}, false, true},       // invlpg [eax]
    {{0x0F, 0x01, 0xF0}, true, true},        // lmsw ax
    {{0x0F, 0x00, 0xD0}, false, true},       // lldt ax
    {{0x0F, 0x01, 0xF8}, true, true},        // swapgs
    {{0xE7, 0x60}, false, true},             // out 0x60, eax
    {{0x66, 0x2E, 0xF4}, true, true},        // prefixes, then hlt
    {{0x48, 0x0F, 0x22, 0xD8}, true, true},  // REX.W mov cr3, rax
    // Not privileged: a general-protection fault of another cause.
    {{0x0F, 0x01, 0xF8}, false, false},             // no swapgs in 32-bit code
    {{0x0F, 0x01, 0xD0}, true, false},              // xgetbv
    {{0x0F, 0x01, 0x00}, true, false},              // sgdt [rax]: a store, the kernel's
    {{0x0F, 0x31}, true, false},                    // rdtsc
    {{0x0F, 0x0B}, true, false},                    // ud2
    {{0x8B, 0x00}, true, false},                    // mov eax, [rax]
    {{0x48, 0xF7, 0xF9}, true, false},              // idiv rcx
    {{0x0F}, true, false},                          // cut short
    {{}, true, false},                              // nothing read
    {{0xE8, 0x00, 0x00, 0x00, 0x00}, true, false},  // call rel32
    {std::vector<std::uint8_t>(15, 0x66), true, false},  // prefixes only
};

// Fifteen bytes are the most an instruction may have: hlt after fourteen
// prefixes is one, after fifteen it is none.
std::vector<std::uint8_t> hlt_after_prefixes(std::size_t count) {
  std::vector<std::uint8_t> code(count, 0x66);
  code.push_back(0xF4);
  return code;
}
// clang-format on

TEST(X86Instruction, PrivilegedInstructionsAreToldFromOtherProtectionFaults) {
  std::vector<PrivilegedCase> cases(std::begin(kPrivileged), std::end(kPrivileged));
  cases.push_back({hlt_after_prefixes(14), true, true});
  cases.push_back({hlt_after_prefixes(15), true, false});
  for (const PrivilegedCase& c : cases) {
    std::string hex;
    for (std::uint8_t b : c.code) hex += " " + std::to_string(b);
    EXPECT_EQ(is_privileged_instruction(c.code.data(), c.code.size(), c.long_mode), c.privileged)
        << "bytes" << hex << (c.long_mode ? " in 64-bit code" : " in 32-bit code");
  }
}

// A divisor in memory for the memory forms: at a known address.
alignas(8) std::uint8_t memory_divisor[8];
std::uintptr_t reads_at = 0;

bool read_memory(std::uintptr_t address, void* buffer, std::size_t size) {
  reads_at = address;
  const auto base = reinterpret_cast<std::uintptr_t>(memory_divisor);
  if (address < base || address + size > base + sizeof memory_divisor) return false;
  std::memcpy(buffer, memory_divisor + (address - base), size);
  return true;
}

constexpr int kRax = 0, kRcx = 1, kRdx = 2, kRbx = 3, kRsi = 6, kR9 = 9;

struct DivisionCase {
  const char* what;
  std::vector<std::uint8_t> code;
  bool long_mode;
  std::uint64_t rax, rdx;
  int divisor_register;  // -1: in memory_divisor
  std::uint64_t divisor;
  bool overflows;
};

constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
constexpr std::uint64_t kIntMin = 0x80000000u;

// clang-format off
const DivisionCase kDivisions[] = {
    {"idiv ecx", {0xF7, 0xF9}, true, kIntMin, 0xFFFFFFFFu, kRcx, 0xFFFFFFFFu, true},
    {"idiv ecx, high bits of the 64-bit registers ignored",
     {0xF7, 0xF9}, true, 0x1234567880000000u, 0xABCDEF01FFFFFFFFu, kRcx, 0x55555555FFFFFFFFu, true},
    {"idiv ecx in 32-bit code", {0xF7, 0xF9}, false, kIntMin, 0xFFFFFFFFu, kRcx, 0xFFFFFFFFu, true},
    {"idiv ecx by 0", {0xF7, 0xF9}, true, kIntMin, 0xFFFFFFFFu, kRcx, 0, false},
    {"idiv ecx by 1", {0xF7, 0xF9}, true, kIntMin, 0xFFFFFFFFu, kRcx, 1, false},
    {"idiv ecx, dividend not sign-extended", {0xF7, 0xF9}, true, kIntMin, 0, kRcx, 0xFFFFFFFFu, false},
    {"idiv ecx, dividend INT_MIN + 1", {0xF7, 0xF9}, true, kIntMin + 1, 0xFFFFFFFFu, kRcx, 0xFFFFFFFFu, false},
    {"div ecx (unsigned)", {0xF7, 0xF1}, true, kIntMin, 0xFFFFFFFFu, kRcx, 0xFFFFFFFFu, false},
    {"idiv rcx", {0x48, 0xF7, 0xF9}, true, 0x8000000000000000u, kAllOnes, kRcx, kAllOnes, true},
    {"idiv rcx, 32-bit minimum", {0x48, 0xF7, 0xF9}, true, kIntMin, 0xFFFFFFFFu, kRcx, kAllOnes, false},
    {"idiv r9d (REX.B)", {0x41, 0xF7, 0xF9}, true, kIntMin, 0xFFFFFFFFu, kR9, 0xFFFFFFFFu, true},
    {"idiv cx", {0x66, 0xF7, 0xF9}, true, 0x8000, 0xFFFF, kRcx, 0xFFFF, true},
    {"idiv cl", {0xF6, 0xF9}, true, 0xFF80, 0, kRcx, 0xFF, true},
    {"idiv bh", {0xF6, 0xFF}, true, 0xFF80, 0, kRbx, 0xFF00, true},
    {"idiv dil (REX)", {0x40, 0xF6, 0xFF}, true, 0xFF80, 0, 7, 0xFF, true},
    {"idiv cl, dividend -129", {0xF6, 0xF9}, true, 0xFF7F, 0, kRcx, 0xFF, false},
    {"idiv dword [rsi]", {0xF7, 0x3E}, true, kIntMin, 0xFFFFFFFFu, -1, 0xFFFFFFFFu, true},
    {"idiv dword [rbx+rsi*2+8]", {0xF7, 0x7C, 0x73, 0x08}, true, kIntMin, 0xFFFFFFFFu, -1,
     0xFFFFFFFFu, true},
    {"idiv qword [rsi-8]", {0x48, 0xF7, 0x7E, 0xF8}, true, 0x8000000000000000u, kAllOnes, -1,
     kAllOnes, true},
    {"idiv dword [rsi], divisor 2", {0xF7, 0x3E}, true, kIntMin, 0xFFFFFFFFu, -1, 2, false},
};
// clang-format on

TEST(X86Instruction, OnlyTheMostNegativeNumberDividedByMinusOneOverflows) {
  for (const DivisionCase& c : kDivisions) {
    X86Registers regs{};
    regs.gpr[kRax] = c.rax;
    regs.gpr[kRdx] = c.rdx;
    const auto memory = reinterpret_cast<std::uintptr_t>(memory_divisor);
    // The memory forms address memory_divisor: [rsi], [rbx+rsi*2+8] with
    // rbx+rsi*2 = memory_divisor-8, [rsi-8] with rsi = memory_divisor+8.
    regs.gpr[kRsi] = memory;
    if (c.code.size() == 4 && c.code[0] == 0xF7) {
      regs.gpr[kRsi] = 4;
      regs.gpr[kRbx] = memory - 8 - 8;
    }
    if (c.code.size() == 4 && c.code[0] == 0x48) regs.gpr[kRsi] = memory + 8;
    if (c.divisor_register >= 0) {
      regs.gpr[c.divisor_register] = c.divisor;
    } else {
      std::memcpy(memory_divisor, &c.divisor, sizeof memory_divisor);
    }
    EXPECT_EQ(divides_most_negative_by_minus_one(c.code.data(), c.code.size(), 0x1000, regs,
                                                 c.long_mode, read_memory),
              c.overflows)
        << c.what;
  }
}

TEST(X86Instruction, ARipRelativeDivisorIsReadAfterTheInstruction) {
  // idiv dword [rip+disp32], 6 bytes: the divisor is at the next
  // instruction's address plus the displacement.
  const auto memory = reinterpret_cast<std::uintptr_t>(memory_divisor);
  const std::uintptr_t ip = memory - 6 - 0x10;
  const std::uint8_t code[] = {0xF7, 0x3D, 0x10, 0x00, 0x00, 0x00};
  const std::uint32_t minus_one = 0xFFFFFFFFu;
  std::memcpy(memory_divisor, &minus_one, sizeof minus_one);
  X86Registers regs{};
  regs.gpr[kRax] = kIntMin;
  regs.gpr[kRdx] = 0xFFFFFFFFu;
  EXPECT_TRUE(divides_most_negative_by_minus_one(code, sizeof code, ip, regs, true, read_memory));
  EXPECT_EQ(reads_at, memory);
  // The same bytes in 32-bit code are a plain disp32 address.
  EXPECT_FALSE(divides_most_negative_by_minus_one(code, sizeof code, ip, regs, false, read_memory));
  EXPECT_EQ(reads_at, 0x10u);
  // With 0x67 in 64-bit code the address is 32 bits wide: idiv dword [esi].
  const std::uint8_t short_address[] = {0x67, 0xF7, 0x3E};
  regs.gpr[kRsi] = 0x100000020u;
  EXPECT_FALSE(divides_most_negative_by_minus_one(short_address, sizeof short_address, ip, regs,
                                                  true, read_memory));
  EXPECT_EQ(reads_at, 0x20u);
}

TEST(X86Instruction, ADivisorThatCannotBeReadOrIsCutShortIsNoOverflow) {
  X86Registers regs{};
  regs.gpr[kRax] = kIntMin;
  regs.gpr[kRdx] = 0xFFFFFFFFu;
  regs.gpr[kRsi] = 0x10;  // outside memory_divisor: read fails
  const std::uint8_t memory_form[] = {0xF7, 0x3E};
  EXPECT_FALSE(divides_most_negative_by_minus_one(memory_form, sizeof memory_form, 0, regs, true,
                                                  read_memory));
  const std::uint8_t cut_short[] = {0xF7, 0x7C, 0x73};  // the displacement missing
  EXPECT_FALSE(
      divides_most_negative_by_minus_one(cut_short, sizeof cut_short, 0, regs, true, read_memory));
  const std::uint8_t fs_form[] = {0x64, 0xF7, 0x3E};  // idiv dword fs:[rsi]
  regs.gpr[kRsi] = reinterpret_cast<std::uintptr_t>(memory_divisor);
  EXPECT_FALSE(
      divides_most_negative_by_minus_one(fs_form, sizeof fs_form, 0, regs, true, read_memory));
}

}  // namespace
