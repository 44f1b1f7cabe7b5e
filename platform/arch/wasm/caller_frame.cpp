// The caller of a frame on WebAssembly, whose call stack lives in the
// engine, out of the program's reach: the page reads it from the browser's
// stack trace (page/library.js). Frames there are labels the page gives,
// which grow from the innermost call outwards; a frame the page did not
// give (the check's own) is found by its code address alone. The caller
// inside the outermost routine comes with a nil frame: the chain ends.
#include "platform/frames.h"

#include <cstdint>

extern "C" std::uintptr_t tabledrill_page_caller(std::uintptr_t address, std::uintptr_t* frame);
extern "C" void tabledrill_page_set_outermost(void (*routine)(void (*)()));

namespace platform {

bool GetCallerFrame(const CallFrame& routine, CallFrame* caller) {
  auto frame = reinterpret_cast<std::uintptr_t>(routine.frame);
  const std::uintptr_t address =
      tabledrill_page_caller(reinterpret_cast<std::uintptr_t>(routine.address), &frame);
  if (address == 0) return false;
  caller->address = reinterpret_cast<const void*>(address);
  caller->frame = reinterpret_cast<void*>(frame);
  return true;
}

void SetOutermostRoutine(void (*routine)(void (*)())) { tabledrill_page_set_outermost(routine); }

}  // namespace platform
