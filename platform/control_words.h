// The floating-point units: control words and the probe for the SSE unit.
#pragma once

#include <cstdint>

namespace platform {

// Initialises the floating-point units (pending exceptions cleared) and
// loads the x87 control word, and the SSE control word when load_sse. On a
// processor without these units, the same exceptions are made to trap or
// are masked as the two words say.
void fpu_load_control_words(std::uint16_t x87_control, std::uint32_t sse_control, bool load_sse);

// Whether the processor reports the SSE and MMX units.
bool cpu_has_sse();
bool cpu_has_mmx();

// Runs the 3-byte instruction xorps xmm0, xmm0 on x86 processors; the
// instruction pointer of its fault, if any, can be moved 3 bytes on to
// continue. Does nothing on other processors.
void run_sse_probe_instruction();
inline constexpr int kSseProbeLength = 3;

}  // namespace platform
