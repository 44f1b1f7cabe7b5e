// call_outermost(routine) for 32-bit Arm: the routine (in r0) runs with a
// zero frame pointer, so the frame it saves ends the chain that the
// backtrace walks. Arm code, as the program's own is.
        .syntax unified
        .arm
        .text
        .align  2
        .globl  call_outermost
        .type   call_outermost, %function
call_outermost:
        .fnstart
        .cfi_startproc
        push    {fp, lr}
        .save   {fp, lr}
        .cfi_def_cfa_offset 8
        .cfi_offset fp, -8
        .cfi_offset lr, -4
        mov     fp, #0
        blx     r0
        pop     {fp, pc}
        .cfi_endproc
        .fnend
        .size   call_outermost, .-call_outermost
        .section .note.GNU-stack,"",%progbits
