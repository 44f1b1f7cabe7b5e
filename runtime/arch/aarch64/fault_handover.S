// JumpToHandleErrorFrame for 64-bit Arm: where a faulting thread resumes
// once the fault filter accepted its fault. It has the faulting routine's
// registers, and passes the faulting routine's frame pointer (x29) on to
// hand_over_fault. Nothing comes back, so nothing is saved.
//
// Its unwind information presents the faulting routine as its caller, at
// the faulting instruction, so that an exception thrown on the way out
// unwinds through the faulting routine's frames.
        .text
        .globl  JumpToHandleErrorFrame
        .type   JumpToHandleErrorFrame, %function
JumpToHandleErrorFrame:
        .cfi_startproc
        .cfi_signal_frame
        .cfi_undefined x30
        mov     x9, sp
        // Clear of anything below the faulting stack pointer, at the
        // 16-byte boundary the processor checks.
        sub     x10, x9, #128
        and     sp, x10, #-16
        sub     sp, sp, #16
        str     x9, [sp, #8]
        // DW_CFA_def_cfa_expression: CFA = *(sp + 8), the faulting sp.
        .cfi_escape 0x0f, 0x03, 0x8f, 0x08, 0x06
        bl      pending_fault_address
        str     x0, [sp]
        // DW_CFA_expression: the return address (x30) is kept at sp + 0.
        .cfi_escape 0x10, 0x1e, 0x02, 0x8f, 0x00
        mov     x0, x29
        bl      hand_over_fault
        brk     #0
        .cfi_endproc
        .size   JumpToHandleErrorFrame, .-JumpToHandleErrorFrame
        .section .note.GNU-stack,"",%progbits
