// Run-time errors: the checks that raise them, the error state, and the
// entry into the exit path.
#pragma once

#include <cstdint>

#include "runtime/runtime_state.h"

// The checks. Each raises through HandleErrorFrame with its own frame, so the
// error address is the place right after the check in its caller.
// RangeError and OverflowError never return, yet are not declared so: a
// compiler that knows a call cannot return may let several failed checks
// share one call, and their reports one address. Declared as returning,
// each check keeps its own call, followed by its own caller's code.
void IOCheck();
void RangeError();
void OverflowError();

[[noreturn]] void HandleErrorFrame(std::uint16_t code, void* frame);
// Records the error and ends the program, unless a guarded frame walk is
// under way: then the walk ends and this returns to it.
void HandleErrorAddrFrame(std::uint16_t code, const void* address, void* frame);
