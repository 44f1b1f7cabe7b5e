// Run-time errors: the checks that raise them, the error state, and the
// entry into the exit path.
#pragma once

#include <cstdint>

#include "runtime/runtime_state.h"

// The checks. Each raises through HandleErrorFrame with its own frame, so the
// error address is the place right after the check in its caller.
void IOCheck();
[[noreturn]] void RangeError();
[[noreturn]] void OverflowError();

[[noreturn]] void HandleErrorFrame(std::uint16_t code, void* frame);
// Records the error and ends the program, unless a guarded frame walk is
// under way: then the walk ends and this returns to it.
void HandleErrorAddrFrame(std::uint16_t code, const void* address, void* frame);
