// JumpToHandleErrorFrame for 32-bit x86 Linux: where a faulting thread
// resumes once the fault filter accepted its fault. It has the faulting
// routine's registers: a stack pointer at any 4-byte boundary, and the
// faulting routine's frame pointer, which it passes on to hand_over_fault.
// Nothing comes back, so nothing is saved.
//
// Its unwind information presents the faulting routine as its caller, at
// the faulting instruction, so that an exception thrown on the way out
// unwinds through the faulting routine's frames.
        .text
        .globl  JumpToHandleErrorFrame
        .type   JumpToHandleErrorFrame, @function
JumpToHandleErrorFrame:
        .cfi_startproc
        .cfi_signal_frame
        .cfi_undefined %eip
        movl    %esp, %eax
        andl    $-16, %esp
        subl    $16, %esp
        movl    %eax, 12(%esp)
        // DW_CFA_def_cfa_expression: CFA = *(esp + 12), the faulting esp.
        .cfi_escape 0x0f, 0x03, 0x74, 0x0c, 0x06
        call    pending_fault_address
        movl    %eax, 8(%esp)
        // DW_CFA_expression: the return address (eip, 8) is kept at esp + 8.
        .cfi_escape 0x10, 0x08, 0x02, 0x74, 0x08
        movl    %ebp, 0(%esp)
        call    hand_over_fault
        ud2
        .cfi_endproc
        .size   JumpToHandleErrorFrame, .-JumpToHandleErrorFrame
        .section .note.GNU-stack,"",@progbits
