// call_outermost(routine): the routine runs with a zero frame pointer, so
// the frame record it saves ends the chain that the backtrace walks.
        .text
        .globl  call_outermost
        .type   call_outermost, %function
call_outermost:
        .cfi_startproc
        stp     x29, x30, [sp, #-16]!
        .cfi_def_cfa_offset 16
        .cfi_offset x29, -16
        .cfi_offset x30, -8
        mov     x29, #0
        blr     x0
        ldp     x29, x30, [sp], #16
        .cfi_def_cfa_offset 0
        .cfi_restore x29
        .cfi_restore x30
        ret
        .cfi_endproc
        .size   call_outermost, .-call_outermost
        .section .note.GNU-stack,"",%progbits
