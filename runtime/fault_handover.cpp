#include "runtime/fault_handover.h"

#include "drill/errors.h"
#include "drill/exitpath.h"
#include "runtime/faults.h"
#include "runtime/fpu.h"

extern "C" const void* pending_fault_address() {
  return ExceptLevel > 0 ? ExceptEip[ExceptLevel - 1] : nullptr;
}

extern "C" void hand_over_fault(void* frame) {
  if (ExceptLevel > 0) --ExceptLevel;
  const void* address = ExceptEip[ExceptLevel];
  const std::uint8_t error = ExceptError[ExceptLevel];
  if (ResetFPU[ExceptLevel]) SysResetFPU();
  HandleErrorAddrFrame(error, address, frame);
  // Only a guarded frame walk leaves HandleErrorAddrFrame, and not by
  // returning; should one return, the program still ends with the error.
  Halt(ErrorCode);
}

#if !defined(__x86_64__)
// Entered by a jump with the faulting routine's registers, not by a call: the
// frame link this function's own prologue saves is the faulting routine's
// frame pointer. The stack pointer is aligned wherever the processor
// enforces it.
extern "C" [[gnu::noinline]] void JumpToHandleErrorFrame() {
  hand_over_fault(*static_cast<void**>(__builtin_frame_address(0)));
}
#endif
