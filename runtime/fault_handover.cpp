#include "runtime/fault_handover.h"

#include "runtime/errors.h"
#include "runtime/exitpath.h"
#include "runtime/fault_filter.h"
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
