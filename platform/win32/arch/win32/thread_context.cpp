// The fault filter's registers in the context of an x86 thread.
#include "platform/win32/thread_context.h"

#include <cstring>

namespace platform::win32 {

namespace {

// The extended registers are the processor's FXSAVE image, in which MXCSR
// is the 32-bit word at byte 24.
constexpr std::size_t kFxsaveMxcsr = 24;

}  // namespace

FaultContext registers_of(const CONTEXT& context) {
  return FaultContext{context.Eip, context.Esp, context.Ebp, 0};
}

void set_registers(CONTEXT& context, const FaultContext& registers) {
  context.Eip = static_cast<DWORD>(registers.Ip);
  context.Esp = static_cast<DWORD>(registers.Sp);
  context.Ebp = static_cast<DWORD>(registers.Fp);
}

// Without the extended registers in the context no SSE exception can be
// told apart: 0 (nothing pending) lets the code stand as the system gave it.
std::uint32_t sse_control_of(const CONTEXT& context) {
  if ((context.ContextFlags & CONTEXT_EXTENDED_REGISTERS) != CONTEXT_EXTENDED_REGISTERS) return 0;
  std::uint32_t mxcsr = 0;
  std::memcpy(&mxcsr, context.ExtendedRegisters + kFxsaveMxcsr, sizeof mxcsr);
  return mxcsr;
}

}  // namespace platform::win32
