// The registers of a signal's saved user context that the fault filter
// sees, read out and written back (register_slots.h says where each
// processor keeps them).
#pragma once

#include "platform/exceptions.h"

namespace platform::posix {

FaultContext context_from_ucontext(const void* ucontext);
void write_back_context(void* ucontext, const FaultContext& context);
// What an access fault tried: 0 read, 1 write, 8 execute (0 where the
// processor does not say); each processor family's, in arch/<cpu>/fault_code.cpp.
std::uintptr_t access_kind(const void* ucontext);

}  // namespace platform::posix
