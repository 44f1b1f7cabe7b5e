// The stacks the fault handling knows: the main stack with its guard area,
// the alternate stack the signal handlers run on, and the stack a fault
// handed over after a stack overflow resumes on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::posix {

// Records the main stack's bounds and installs the alternate signal stack.
// Not async-signal-safe; called when the filter is installed.
void prepare_fault_stacks();

bool on_program_stack(std::uintptr_t sp);
// Whether an access fault at address lies in the main stack's guard area:
// the main stack ran out.
bool is_stack_overflow_address(std::uintptr_t address);
// A 16-byte aligned address just below the top of the stack on which a
// fault after a stack overflow is handed over.
std::uintptr_t overflow_stack_top();

}  // namespace platform::posix
