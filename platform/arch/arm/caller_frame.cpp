// The caller's frame on 32-bit Arm, where every routine is Arm code with the
// frame of the old procedure call standard (-mapcs-frame): the frame pointer
// points at the saved pc, below it the return address, the caller's stack
// pointer and the caller's frame pointer.
#include "platform/frames.h"

namespace platform {

// The frames are read raw; a bad one faults.
__attribute__((no_sanitize("address"))) bool GetCallerFrame(const CallFrame& routine,
                                                            CallFrame* caller) {
  if (routine.frame == nullptr) return false;
  void* const* saved = static_cast<void* const*>(routine.frame);
  caller->address = saved[-1];
  caller->frame = saved[-3];
  return true;
}

}  // namespace platform
