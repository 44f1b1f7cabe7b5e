// The run-time checks and the recording of a run-time error.
#include "runtime/errors.h"

#include <csetjmp>

#include "platform/frames.h"
#include "runtime/exitpath.h"
#include "runtime/modules.h"
#include "runtime/runtime_state.h"
#include "streams/textrec.h"

RuntimeState Runtime;

// The checks keep their own frame so that HandleErrorFrame finds the place
// of the check in its caller.
[[gnu::noinline]] void IOCheck() {
  if (Text.InOutRes == 0) return;
  const std::uint16_t code = Text.InOutRes;
  Text.InOutRes = 0;
  HandleErrorFrame(code, __builtin_frame_address(0));
}

// Never returns, though errors.h does not say so (see there).
[[gnu::noinline]] void RangeError() { HandleErrorFrame(201, __builtin_frame_address(0)); }

[[gnu::noinline]] void OverflowError() { HandleErrorFrame(215, __builtin_frame_address(0)); }

// Not inlined: its return address is the place inside the check that goes
// with the check's frame.
[[gnu::noinline]] void HandleErrorFrame(std::uint16_t code, void* frame) {
  const platform::CallFrame check{__builtin_return_address(0), frame};
  platform::CallFrame caller{nullptr, nullptr};
  platform::GetCallerFrame(check, &caller);
  HandleErrorAddrFrame(code, caller.address, caller.frame);
  // Only a guarded frame walk comes back from there, and no check runs
  // inside one.
  Halt(Runtime.ErrorCode);
}

void HandleErrorAddrFrame(std::uint16_t code, const void* address, void* frame) {
  Runtime.ErrorCode = code;
  Runtime.ErrorAddr = address;
  Runtime.ErrorBase = frame;
  if (Runtime.frame_walk_guard != nullptr) std::longjmp(*Runtime.frame_walk_guard, 1);
  Halt(Runtime.ErrorCode);
}
