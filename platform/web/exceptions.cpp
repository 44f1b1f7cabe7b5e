// Faults in the page. WebAssembly stops at a trap (an integer division by
// zero, a memory access out of bounds, an exhausted call stack, an
// unreachable instruction) and unwinds the whole call stack into the page;
// nothing can resume where the trap struck. The page names the trap and its
// place (page/library.js) and calls tabledrill_fault, which hands it to the
// unhandled-exception filter as the fault it is and, when the filter takes
// it, goes on where the filter sends the faulting thread.
#include <emscripten/emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/stack.h>

#include <cstring>

#include "platform/exceptions.h"

namespace platform {
namespace {

TopLevelExceptionFilter current_filter = nullptr;

}  // namespace

TopLevelExceptionFilter SetUnhandledExceptionFilter(TopLevelExceptionFilter filter) {
  const TopLevelExceptionFilter before = current_filter;
  current_filter = filter;
  return before;
}

// All of the program's memory is one block that every address below its
// size reads; the code is not in it.
bool ReadProcessMemory(const void* address, void* buffer, std::size_t size, std::size_t* read) {
  if (read != nullptr) *read = 0;
  const auto from = reinterpret_cast<std::uintptr_t>(address);
  const std::uintptr_t end = emscripten_get_heap_size();
  if (from >= end || size > end - from) return false;
  std::memcpy(buffer, address, size);
  if (read != nullptr) *read = size;
  return true;
}

void GetStartupInfoA(StartupInfo* info) {
  // A page has no window of its own to show.
  std::memset(info, 0, sizeof *info);
}

// The program has one stack, and the page hands a fault over on it.
std::uint32_t GetStackSegment() { return kProgramStack; }

StackBounds GetMainStackBounds() {
  const std::uintptr_t top = emscripten_stack_get_base();
  return {top, static_cast<std::size_t>(top - emscripten_stack_get_end())};
}

}  // namespace platform

// The trap's exception code and the code address it struck at. Returns
// only when no filter takes the fault (0): the page then stops as a browser
// stops at a trap. The stack is empty again: the trap unwound it.
extern "C" EMSCRIPTEN_KEEPALIVE int tabledrill_fault(std::uint32_t code, std::uintptr_t address) {
  using namespace platform;
  if (current_filter == nullptr) return 0;
  FaultRecord record{code, reinterpret_cast<const void*>(address), 0, {0, 0}};
  FaultContext context{address, emscripten_stack_get_current(), 0, kProgramStack};
  ExceptionPointers fault{&record, &context};
  // A filter that lets the faulting instruction run again asks for what a
  // trap cannot give.
  if (current_filter(&fault) != kExceptionContinueExecution || context.Ip == address) return 0;
  reinterpret_cast<void (*)()>(context.Ip)();
  return 1;
}
