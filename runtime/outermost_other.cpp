#include "runtime/outermost.h"

#if !defined(__x86_64__) && !defined(__aarch64__)
// Without a trampoline for this processor the chain is not cut; the
// backtrace then also shows the entry's own frames.
extern "C" void call_outermost(void (*routine)()) { routine(); }
#endif
