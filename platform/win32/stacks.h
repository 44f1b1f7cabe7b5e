// The main thread's stack: the one stack the program runs on.
#pragma once

#include <cstdint>

namespace platform::win32 {

// Notes the main stack's bounds (on first use, from the main thread) and
// asks the system to keep room on it for handling a stack overflow.
void prepare_main_stack();
bool on_program_stack(std::uintptr_t sp);

}  // namespace platform::win32
