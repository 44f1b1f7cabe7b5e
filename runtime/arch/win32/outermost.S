// call_outermost(routine) for 32-bit Windows: the routine (the argument on
// the stack) runs with a zero frame pointer, so the frame it saves ends the
// chain that the backtrace walks.
#include "runtime/arch/coff_debug_info.h"

        .text
        .globl  _call_outermost
        .def    _call_outermost; .scl 2; .type 32; .endef
_call_outermost:
        .cfi_startproc
        pushl   %ebp
        .cfi_adjust_cfa_offset 4
        .cfi_rel_offset %ebp, 0
        movl    8(%esp), %eax
        xorl    %ebp, %ebp
        call    *%eax
        popl    %ebp
        .cfi_adjust_cfa_offset -4
        .cfi_restore %ebp
        ret
        .cfi_endproc
.Lcall_outermost_end:

        coff_debug_routine call_outermost, _call_outermost, .Lcall_outermost_end
