// The registers of a thread's context that the fault filter reads and sets,
// for the processor the program is built for.
#pragma once

#include <cstdint>

#include "platform/exceptions.h"
#include "platform/win32/native.h"

namespace platform::win32 {

// Instruction, stack and frame pointer of the context; the stack identity
// is left for the caller.
FaultContext registers_of(const CONTEXT& context);
void set_registers(CONTEXT& context, const FaultContext& registers);

// The SSE control and status word (MXCSR) the thread had when it faulted.
std::uint32_t sse_control_of(const CONTEXT& context);

}  // namespace platform::win32
