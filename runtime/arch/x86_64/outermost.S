// call_outermost(routine): the routine runs with a zero frame pointer, so
// the frame it saves ends the chain that the backtrace walks.
        .text
        .globl  call_outermost
        .type   call_outermost, @function
call_outermost:
        .cfi_startproc
        pushq   %rbp
        .cfi_adjust_cfa_offset 8
        .cfi_rel_offset %rbp, 0
        xorl    %ebp, %ebp
        // One push after the call that brought us here: the stack is at a
        // 16-byte boundary again, as a call requires.
        call    *%rdi
        popq    %rbp
        .cfi_adjust_cfa_offset -8
        .cfi_restore %rbp
        ret
        .cfi_endproc
        .size   call_outermost, .-call_outermost
        .section .note.GNU-stack,"",@progbits
