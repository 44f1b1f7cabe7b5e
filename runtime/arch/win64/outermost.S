// call_outermost(routine) for Windows x64: the routine (in rcx) runs with a
// zero frame pointer, so the frame it saves ends the chain that the
// backtrace walks. The frame has unwind codes, so the system's stack walk
// passes through it to the process entry.
#include "runtime/arch/coff_debug_info.h"

        .text
        .globl  call_outermost
        .def    call_outermost; .scl 2; .type 32; .endef
        .seh_proc call_outermost
call_outermost:
        pushq   %rbp
        .seh_pushreg %rbp
        // The 32 bytes of shadow space the callee may use; with the push
        // the stack is at a 16-byte boundary again.
        subq    $32, %rsp
        .seh_stackalloc 32
        .seh_endprologue
        xorl    %ebp, %ebp
        call    *%rcx
        nop
        addq    $32, %rsp
        popq    %rbp
        ret
        .seh_endproc
.Lcall_outermost_end:

        coff_debug_routine call_outermost, call_outermost, .Lcall_outermost_end
