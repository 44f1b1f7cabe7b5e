// The run-time checks and the recording of a run-time error.
#include "runtime/errors.h"

#include <csetjmp>

#include "platform/frames.h"
#include "runtime/exitpath.h"
#include "runtime/frame_walk.h"
#include "runtime/modules.h"
#include "streams/textrec.h"

std::uint16_t ErrorCode = 0;
const void* ErrorAddr = nullptr;
void* ErrorBase = nullptr;
std::uint32_t operatingsystem_result = 0;

// The checks keep their own frame so that HandleErrorFrame finds the place
// of the check in its caller.
[[gnu::noinline]] void IOCheck() {
  if (InOutRes == 0) return;
  const std::uint16_t code = InOutRes;
  InOutRes = 0;
  HandleErrorFrame(code, __builtin_frame_address(0));
}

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
  Halt(ErrorCode);
}

void HandleErrorAddrFrame(std::uint16_t code, const void* address, void* frame) {
  ErrorCode = code;
  ErrorAddr = address;
  ErrorBase = frame;
  if (frame_walk_guard != nullptr) std::longjmp(*frame_walk_guard, 1);
  Halt(ErrorCode);
}

void reset_error_state() {
  ErrorCode = 0;
  ErrorAddr = nullptr;
  ErrorBase = nullptr;
  operatingsystem_result = 0;
  frame_walk_guard = nullptr;
}
