// The caller's frame where every frame begins with the saved frame pointer
// of its caller, then the return address into it: x86 and Arm frames on
// POSIX, and 32-bit Windows (x64 Windows: platform/arch/win64/).
#include "platform/frames.h"

namespace platform {

// The frames are read raw; a bad one faults.
__attribute__((no_sanitize("address"))) bool GetCallerFrame(const CallFrame& routine,
                                                            CallFrame* caller) {
  if (routine.frame == nullptr) return false;
  void* const* saved = static_cast<void* const*>(routine.frame);
  caller->address = saved[1];
  caller->frame = saved[0];
  return true;
}

}  // namespace platform
