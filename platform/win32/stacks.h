// The main thread's stack: the one stack the program runs on.
#pragma once

#include <cstdint>

namespace platform::win32 {

// Notes the main stack's bounds (on first use, from the main thread) and
// asks the system to keep room on it for handling a stack overflow.
void prepare_main_stack();
// The main stack, or the stack the exit path runs on after an overflow.
bool on_program_stack(std::uintptr_t sp);
// Where the exit path's stack begins after a stack overflow.
std::uintptr_t overflow_stack_top();

}  // namespace platform::win32
