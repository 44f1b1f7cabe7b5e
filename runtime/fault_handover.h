// The hand-over of an accepted fault, behind JumpToHandleErrorFrame.
#pragma once

// The address of the fault accepted last and not yet handed over.
extern "C" const void* pending_fault_address();
// Takes the fault accepted last from the slots and raises its run-time
// error with frame as the faulting routine's frame.
extern "C" [[noreturn]] void hand_over_fault(void* frame);
