#include "runtime/fault_handover.h"

#include "runtime/errors.h"
#include "runtime/exitpath.h"
#include "runtime/fault_filter.h"
#include "runtime/fpu.h"

extern "C" const void* pending_fault_address() {
  return Runtime.ExceptLevel > 0 ? Runtime.ExceptEip[Runtime.ExceptLevel - 1] : nullptr;
}

extern "C" void hand_over_fault(void* frame) {
  if (Runtime.ExceptLevel > 0) --Runtime.ExceptLevel;
  const void* address = Runtime.ExceptEip[Runtime.ExceptLevel];
  const std::uint8_t error = Runtime.ExceptError[Runtime.ExceptLevel];
  if (Runtime.ResetFPU[Runtime.ExceptLevel]) SysResetFPU();
  HandleErrorAddrFrame(error, address, frame);
  // Only a guarded frame walk leaves HandleErrorAddrFrame, and not by
  // returning; should one return, the program still ends with the error.
  Halt(Runtime.ErrorCode);
}
