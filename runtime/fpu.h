// The floating-point units' start-up control words.
#pragma once

#include <cstdint>

// 64-bit precision, round to nearest; invalid operation, division by zero
// and overflow raise faults, denormal operand, underflow and inexact result
// are masked. MXCSR traps and masks the same exceptions.
inline constexpr std::uint16_t Default8087CW = 0x1332;
inline constexpr std::uint32_t MXCSR = 0x1900;

void SysResetFPU();
void SysInitFPU();
// Runs one SSE instruction with sse_check set; the fault filter absorbs the
// illegal-instruction fault of a system that does not support SSE.
void probe_sse_support();
