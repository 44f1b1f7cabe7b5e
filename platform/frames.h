// The chain of calls as the run-time error report walks it: from a
// routine's place and frame to its caller's.
#pragma once

namespace platform {

struct CallFrame {
  // Where the routine is: the faulting instruction, or a return address
  // into it.
  const void* address;
  // Its frame pointer (the value the frame register holds inside it).
  void* frame;
};

// The routine's caller: the return address into it and its frame pointer.
// False when the routine's frame cannot be followed. Frames are read as
// they are: a bad frame may fault, and the report's walk is guarded for it.
bool GetCallerFrame(const CallFrame& routine, CallFrame* caller);

// Where no frame link can be cleared to end the chain (WebAssembly, whose
// frames the engine keeps): makes the routine the chain's outermost, so
// that a return address into it is the last caller GetCallerFrame gives.
void SetOutermostRoutine(void (*routine)(void (*)()));

}  // namespace platform
