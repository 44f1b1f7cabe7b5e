#include "platform/posix/faults/x86_instruction.h"

namespace platform::posix {

namespace {

constexpr std::size_t kMaxInstructionBytes = 15;
constexpr int kRsp = 4;
constexpr int kRbp = 5;

// The prefixes and the opcode of one instruction.
struct Decoded {
  bool operand_size = false;  // 0x66
  bool address_size = false;  // 0x67
  bool segment_fs_gs = false;
  std::uint8_t rex = 0;
  std::size_t opcode = 0;  // index of the first opcode byte
  bool valid = false;
};

bool is_legacy_prefix(std::uint8_t b) {
  // clang-format off
  switch (b) {
    case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65:
    case 0x66: case 0x67: case 0xF0: case 0xF2: case 0xF3:
      return true;
    default:
      return false;
  }
  // clang-format on
}

Decoded decode_prefixes(const std::uint8_t* code, std::size_t size, bool long_mode) {
  Decoded d;
  std::size_t i = 0;
  const std::size_t limit = size < kMaxInstructionBytes ? size : kMaxInstructionBytes;
  for (; i < limit && is_legacy_prefix(code[i]); ++i) {
    if (code[i] == 0x66) d.operand_size = true;
    if (code[i] == 0x67) d.address_size = true;
    if (code[i] == 0x64 || code[i] == 0x65) d.segment_fs_gs = true;
  }
  // A REX prefix counts only right before the opcode.
  if (long_mode && i < limit && (code[i] & 0xF0) == 0x40) d.rex = code[i++];
  if (i >= limit) return d;
  d.opcode = i;
  d.valid = true;
  return d;
}

std::uint8_t modrm_reg(std::uint8_t modrm) { return (modrm >> 3) & 7; }

}  // namespace

bool is_privileged_instruction(const std::uint8_t* code, std::size_t size, bool long_mode) {
  const Decoded d = decode_prefixes(code, size, long_mode);
  if (!d.valid) return false;
  const std::uint8_t op = code[d.opcode];
  // clang-format off
  switch (op) {
    case 0xF4:                                   // HLT
    case 0xFA: case 0xFB:                        // CLI, STI
    case 0xE4: case 0xE5: case 0xE6: case 0xE7:  // IN, OUT with an immediate port
    case 0xEC: case 0xED: case 0xEE: case 0xEF:  // IN, OUT through DX
    case 0x6C: case 0x6D: case 0x6E: case 0x6F:  // INS, OUTS
      return true;
    default:
      break;
  }
  // clang-format on
  if (op != 0x0F || d.opcode + 1 >= size) return false;
  const std::uint8_t op2 = code[d.opcode + 1];
  // clang-format off
  switch (op2) {
    case 0x06:                                   // CLTS
    case 0x08: case 0x09:                        // INVD, WBINVD
    case 0x20: case 0x21: case 0x22: case 0x23:  // MOV from and to CRn, DRn
    case 0x30: case 0x32:                        // WRMSR, RDMSR
      return true;
    default:
      break;
  }
  // clang-format on
  if (d.opcode + 2 >= size) return false;
  const std::uint8_t modrm = code[d.opcode + 2];
  const std::uint8_t reg = modrm_reg(modrm);
  // 0F 00 /2 LLDT, /3 LTR.
  if (op2 == 0x00) return reg == 2 || reg == 3;
  if (op2 == 0x01) {
    // 0F 01 F8 SWAPGS (64-bit only).
    if (modrm == 0xF8) return long_mode;
    // With a memory operand /2 LGDT, /3 LIDT, /7 INVLPG; /6 LMSW with either.
    const bool memory = (modrm >> 6) != 3;
    return reg == 6 || (memory && (reg == 2 || reg == 3 || reg == 7));
  }
  return false;
}

bool divides_most_negative_by_minus_one(const std::uint8_t* code, std::size_t size,
                                        std::uintptr_t ip, const X86Registers& registers,
                                        bool long_mode, MemoryReader read) {
  const Decoded d = decode_prefixes(code, size, long_mode);
  if (!d.valid || d.opcode + 1 >= size) return false;
  const std::uint8_t op = code[d.opcode];
  if (op != 0xF6 && op != 0xF7) return false;
  std::size_t at = d.opcode + 1;
  const std::uint8_t modrm = code[at++];
  if (modrm_reg(modrm) != 7) return false;  // /7 is IDIV; /6 DIV is unsigned

  const int bits = op == 0xF6 ? 8 : (d.rex & 0x08) ? 64 : d.operand_size ? 16 : 32;
  const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
  const std::uint64_t most_negative = std::uint64_t{1} << (bits - 1);

  const std::uint8_t mod = modrm >> 6;
  // 16-bit addressing (0x67 in 32-bit code) is not looked at.
  if (mod != 3 && d.address_size && !long_mode) return false;
  const int rm = (modrm & 7) | ((d.rex & 0x01) ? 8 : 0);
  std::uint64_t divisor = 0;
  if (mod == 3) {
    if (bits == 8 && d.rex == 0 && rm >= 4) {
      divisor = registers.gpr[rm - 4] >> 8;  // AH, CH, DH, BH
    } else {
      divisor = registers.gpr[rm];
    }
  } else {
    // The effective address of the memory divisor.
    const bool wide = long_mode && !d.address_size;
    std::uint64_t address = 0;
    int base = rm;
    if ((modrm & 7) == kRsp) {
      if (at >= size) return false;
      const std::uint8_t sib = code[at++];
      const int index = ((sib >> 3) & 7) | ((d.rex & 0x02) ? 8 : 0);
      base = (sib & 7) | ((d.rex & 0x01) ? 8 : 0);
      if (index != kRsp) address += registers.gpr[index] << (sib >> 6);
      if ((sib & 7) == kRbp && mod == 0) base = -1;  // disp32, no base
    } else if ((modrm & 7) == kRbp && mod == 0) {
      base = wide ? -2 : -1;  // RIP-relative, or disp32 alone
    }
    const std::size_t disp_size = mod == 1 ? 1 : (mod == 2 || base < 0) ? 4 : 0;
    if (at + disp_size > size) return false;
    std::int64_t disp = 0;
    if (disp_size == 1) disp = static_cast<std::int8_t>(code[at]);
    if (disp_size == 4) {
      const std::uint32_t raw = code[at] | (code[at + 1] << 8) | (code[at + 2] << 16) |
                                (static_cast<std::uint32_t>(code[at + 3]) << 24);
      disp = static_cast<std::int32_t>(raw);
    }
    at += disp_size;
    if (base >= 0) address += registers.gpr[base];
    if (base == -2) address += ip + at;  // the next instruction's address
    address += static_cast<std::uint64_t>(disp);
    if (!wide) address &= 0xFFFFFFFFu;
    // The FS and GS bases are the thread's; such a divisor is not looked at.
    if (d.segment_fs_gs) return false;
    std::uint8_t bytes[8] = {};
    if (!read(static_cast<std::uintptr_t>(address), bytes, static_cast<std::size_t>(bits / 8))) {
      return false;
    }
    for (int i = bits / 8 - 1; i >= 0; --i) divisor = (divisor << 8) | bytes[i];
  }
  if ((divisor & mask) != mask) return false;  // -1 in the operand size

  // The dividend: AX for a byte division, else the pair DX:AX of the size,
  // which holds the most negative number when the low half is it and the
  // high half all ones (its sign extension).
  const std::uint64_t ax = registers.gpr[0];
  const std::uint64_t dx = registers.gpr[2];
  if (bits == 8) return (ax & 0xFFFF) == 0xFF80;
  return (ax & mask) == most_negative && (dx & mask) == mask;
}

}  // namespace platform::posix
