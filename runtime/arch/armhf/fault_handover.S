// JumpToHandleErrorFrame for 32-bit Arm: where a faulting thread resumes
// once the fault filter accepted its fault. It has the faulting routine's
// registers, and passes the faulting routine's frame pointer (fp) on to
// hand_over_fault. Nothing comes back, so nothing is saved.
//
// Its unwind entry presents the faulting routine as its caller, at the
// faulting instruction: it pops the faulting stack pointer and the
// faulting address into sp and pc from the two words it keeps at the
// bottom of its stack, so that an exception thrown on the way out unwinds
// through the faulting routine's frames.
        .syntax unified
        .arm
        .text
        .align  2
        .globl  JumpToHandleErrorFrame
        .type   JumpToHandleErrorFrame, %function
JumpToHandleErrorFrame:
        .fnstart
        // Pop {sp, pc} under mask (0x8a 0x00), then finish (0xb0).
        .unwind_raw 8, 0x8a, 0x00, 0xb0
        mov     ip, sp
        bic     sp, sp, #7
        sub     sp, sp, #8
        str     ip, [sp]
        bl      pending_fault_address
        str     r0, [sp, #4]
        mov     r0, fp
        bl      hand_over_fault
        udf     #0
        .fnend
        .size   JumpToHandleErrorFrame, .-JumpToHandleErrorFrame
        .section .note.GNU-stack,"",%progbits
