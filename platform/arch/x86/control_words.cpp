// The x87 and SSE control words on an x86 processor, whatever the system.
#include "platform/control_words.h"

#if !defined(__x86_64__)
#include <cpuid.h>
#endif

namespace platform {

void fpu_load_control_words(std::uint16_t x87_control, std::uint32_t sse_control, bool load_sse) {
  asm volatile("fninit\n\tfldcw %0" : : "m"(x87_control));
  if (load_sse) asm volatile("ldmxcsr %0" : : "m"(sse_control));
}

#if defined(__x86_64__)
// Every x86-64 processor has both units. (The compiler's own feature test
// would link in a probe that runs CPUID at every start, a trap to the
// hypervisor in a virtual machine.)
bool cpu_has_sse() { return true; }
bool cpu_has_mmx() { return true; }
#else
namespace {

// The feature bits of CPUID leaf 1, asked the first time they are wanted;
// none on a processor without CPUID. A plain cache rather than a static
// local: its guard would link the C++ library's thread support (on Windows,
// imports Windows 7 may lack) into a program of one thread.
bool g_asked = false;
unsigned g_edx = 0;

unsigned feature_bits() {
  if (!g_asked) {
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    g_edx = __get_cpuid(1, &a, &b, &c, &g_edx) ? g_edx : 0u;
    g_asked = true;
  }
  return g_edx;
}

}  // namespace

bool cpu_has_sse() { return (feature_bits() & bit_SSE) != 0; }
bool cpu_has_mmx() { return (feature_bits() & bit_MMX) != 0; }
#endif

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
