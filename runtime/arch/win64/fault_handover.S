// JumpToHandleErrorFrame for Windows x64: where a faulting thread resumes
// once the fault filter accepted its fault. It has the faulting routine's
// registers: any stack alignment, and the faulting routine's frame pointer,
// which it passes on (in rcx) to hand_over_fault.
//
// Its unwind codes describe a machine frame, as for an interrupt: the
// system's stack walk takes the faulting instruction as the return address
// and the faulting stack pointer as the caller's, so a walk from here goes
// on through the faulting routine's frames. Until pending_fault_address has
// answered, the frame's return address is 0, which ends such a walk.
#include "runtime/arch/coff_debug_info.h"

        .text
        .globl  JumpToHandleErrorFrame
        .def    JumpToHandleErrorFrame; .scl 2; .type 32; .endef
        .seh_proc JumpToHandleErrorFrame
JumpToHandleErrorFrame:
        movq    %rsp, %rax
        andq    $-16, %rsp
        // The machine frame: rip, cs, rflags, rsp, ss, and 8 bytes that
        // keep the stack at a 16-byte boundary below it.
        subq    $48, %rsp
        movq    $0, 0(%rsp)
        movq    $0, 8(%rsp)
        movw    %cs, 8(%rsp)
        pushfq
        popq    16(%rsp)
        movq    %rax, 24(%rsp)
        movq    $0, 32(%rsp)
        movw    %ss, 32(%rsp)
        .seh_pushframe
        subq    $32, %rsp
        .seh_stackalloc 32
        .seh_endprologue
        call    pending_fault_address
        movq    %rax, 32(%rsp)
        movq    %rbp, %rcx
        call    hand_over_fault
        ud2
        .seh_endproc
.LJumpToHandleErrorFrame_end:

        coff_debug_routine JumpToHandleErrorFrame, JumpToHandleErrorFrame, .LJumpToHandleErrorFrame_end
