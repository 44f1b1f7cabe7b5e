// The fault filter: turns processor faults into run-time errors.
#pragma once

#include <cstdint>

#include "platform/exceptions.h"
#include "runtime/runtime_state.h"

void Install_Exception_Handlers();
void Remove_Exception_Handlers();

std::int32_t SysWin32_I386_Exception_Handler(platform::ExceptionPointers* fault);

// Where a faulting thread resumes after the filter accepted its fault. Not
// called: the filter makes it the thread's instruction pointer, and it runs
// with the faulting routine's stack and frame pointer.
extern "C" [[noreturn]] void JumpToHandleErrorFrame();

bool Is_Prefetch(const void* address);
