// JumpToHandleErrorFrame where no hand-written trampoline exists.
#include "runtime/fault_handover.h"

#include "runtime/fault_filter.h"

// Entered by a jump with the faulting routine's registers, not by a call: the
// frame link this function's own prologue saves is the faulting routine's
// frame pointer. The stack pointer is aligned wherever the processor
// enforces it.
extern "C" [[gnu::noinline]] void JumpToHandleErrorFrame() {
  hand_over_fault(*static_cast<void**>(__builtin_frame_address(0)));
}
