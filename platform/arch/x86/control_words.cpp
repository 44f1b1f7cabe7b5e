// The x87 and SSE control words on an x86 processor, whatever the system.
#include "platform/control_words.h"

namespace platform {

void fpu_load_control_words(std::uint16_t x87_control, std::uint32_t sse_control, bool load_sse) {
  asm volatile("fninit\n\tfldcw %0" : : "m"(x87_control));
  if (load_sse) asm volatile("ldmxcsr %0" : : "m"(sse_control));
}

bool cpu_has_sse() { return __builtin_cpu_supports("sse"); }
bool cpu_has_mmx() { return __builtin_cpu_supports("mmx"); }

void run_sse_probe_instruction() {
  // Spelt as bytes so that its length is certain: 0F 57 C0. Code built
  // without SSE (32-bit x86 Linux) keeps nothing in xmm0.
#if defined(__SSE__)
  asm volatile(".byte 0x0f, 0x57, 0xc0" : : : "xmm0");
#else
  asm volatile(".byte 0x0f, 0x57, 0xc0");
#endif
}

}  // namespace platform
