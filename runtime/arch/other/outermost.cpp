#include "runtime/outermost.h"

// Without a trampoline for this processor the chain is not cut; the
// backtrace then also shows the entry's own frames.
extern "C" void call_outermost(void (*routine)()) { routine(); }
