// call_outermost on WebAssembly: no frame link to clear, so the chain is
// told where it ends.
#include "runtime/outermost.h"

#include "platform/frames.h"

extern "C" [[gnu::noinline]] void call_outermost(void (*routine)()) {
  platform::SetOutermostRoutine(&call_outermost);
  routine();
}
