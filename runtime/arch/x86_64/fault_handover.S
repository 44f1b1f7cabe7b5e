// JumpToHandleErrorFrame: where a faulting thread resumes once the fault
// filter accepted its fault. It has the faulting routine's registers: any
// stack alignment, a red zone below the stack pointer that may be in use,
// and the faulting routine's frame pointer, which it passes on.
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
        .cfi_undefined %rip
        movq    %rsp, %rax
        subq    $128, %rsp
        andq    $-16, %rsp
        subq    $16, %rsp
        movq    %rax, 8(%rsp)
        // DW_CFA_def_cfa_expression: CFA = *(rsp + 8), the faulting rsp.
        .cfi_escape 0x0f, 0x03, 0x77, 0x08, 0x06
        call    pending_fault_address
        movq    %rax, 0(%rsp)
        // DW_CFA_expression: the return address is kept at rsp + 0.
        .cfi_escape 0x10, 0x10, 0x02, 0x77, 0x00
        movq    %rbp, %rdi
        call    hand_over_fault
        ud2
        .cfi_endproc
        .size   JumpToHandleErrorFrame, .-JumpToHandleErrorFrame
        .section .note.GNU-stack,"",@progbits
