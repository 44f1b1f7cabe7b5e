// The fault filter's registers in the context of an x64 thread.
#include "platform/win32/thread_context.h"

namespace platform::win32 {

FaultContext registers_of(const CONTEXT& context) {
  return FaultContext{context.Rip, context.Rsp, context.Rbp, 0};
}

void set_registers(CONTEXT& context, const FaultContext& registers) {
  context.Rip = registers.Ip;
  context.Rsp = registers.Sp;
  context.Rbp = registers.Fp;
}

std::uint32_t sse_control_of(const CONTEXT& context) { return context.MxCsr; }

}  // namespace platform::win32
