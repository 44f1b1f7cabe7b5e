// The floating-point exceptions on processors other than x86, through the
// C library's environment (x86 processors: arch/x86/control_words.cpp).
#include "platform/control_words.h"

#include <fenv.h>

namespace platform {

namespace {
// The x87 mask bits, also those of the SSE word shifted by 7.
constexpr std::uint16_t kInvalidMask = 0x01;
constexpr std::uint16_t kDivideMask = 0x04;
constexpr std::uint16_t kOverflowMask = 0x08;
constexpr std::uint16_t kUnderflowMask = 0x10;
constexpr std::uint16_t kInexactMask = 0x20;

int trapped_exceptions(std::uint16_t control) {
  int trapped = 0;
  if (!(control & kInvalidMask)) trapped |= FE_INVALID;
  if (!(control & kDivideMask)) trapped |= FE_DIVBYZERO;
  if (!(control & kOverflowMask)) trapped |= FE_OVERFLOW;
  if (!(control & kUnderflowMask)) trapped |= FE_UNDERFLOW;
  if (!(control & kInexactMask)) trapped |= FE_INEXACT;
  return trapped;
}
}  // namespace

void fpu_load_control_words(std::uint16_t x87_control, std::uint32_t, bool) {
  feclearexcept(FE_ALL_EXCEPT);
  fesetround(FE_TONEAREST);
  const int trapped = trapped_exceptions(x87_control);
  fedisableexcept(FE_ALL_EXCEPT & ~trapped);
  // Many processors cannot trap floating-point exceptions at all; they then
  // stay masked, which is all this can do.
  feenableexcept(trapped);
}

bool cpu_has_sse() { return false; }
bool cpu_has_mmx() { return false; }
void run_sse_probe_instruction() {}

}  // namespace platform
