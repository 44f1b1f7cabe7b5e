// JumpToHandleErrorFrame for 32-bit Windows: where a faulting thread
// resumes once the fault filter accepted its fault. It has the faulting
// routine's registers: a stack pointer at any 4-byte boundary, and the
// faulting routine's frame pointer, which it passes on to hand_over_fault.
// Nothing comes back, so nothing is saved.
#include "runtime/arch/coff_debug_info.h"

        .text
        .globl  _JumpToHandleErrorFrame
        .def    _JumpToHandleErrorFrame; .scl 2; .type 32; .endef
_JumpToHandleErrorFrame:
        // A call wants the stack at a 16-byte boundary.
        andl    $-16, %esp
        subl    $12, %esp
        pushl   %ebp
        call    _hand_over_fault
        ud2
.LJumpToHandleErrorFrame_end:

        coff_debug_routine JumpToHandleErrorFrame, _JumpToHandleErrorFrame, .LJumpToHandleErrorFrame_end
