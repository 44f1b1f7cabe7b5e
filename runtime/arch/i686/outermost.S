// call_outermost(routine) for 32-bit x86 Linux: the routine (the argument on
// the stack) runs with a zero frame pointer, so the frame it saves ends the
// chain that the backtrace walks.
        .text
        .globl  call_outermost
        .type   call_outermost, @function
call_outermost:
        .cfi_startproc
        pushl   %ebp
        .cfi_adjust_cfa_offset 4
        .cfi_rel_offset %ebp, 0
        movl    8(%esp), %eax
        // The call wants the stack at a 16-byte boundary: the return
        // address and the push took 8 bytes of it.
        subl    $8, %esp
        .cfi_adjust_cfa_offset 8
        xorl    %ebp, %ebp
        call    *%eax
        addl    $8, %esp
        .cfi_adjust_cfa_offset -8
        popl    %ebp
        .cfi_adjust_cfa_offset -4
        .cfi_restore %ebp
        ret
        .cfi_endproc
        .size   call_outermost, .-call_outermost
        .section .note.GNU-stack,"",@progbits
