#include "runtime/memory.h"

#include <cstdlib>
#include <new>

#include "runtime/errors.h"

namespace {

// Given back when memory runs out, so that the way out (the report, putting
// the console back) has room for the little it needs.
constexpr std::size_t kReserve = 64 * 1024;
void* reserve = nullptr;

// An allocation that fails calls this instead of throwing. It ends the
// program by the exit path; an allocation that fails on that way out then
// throws, and the code that made it does without.
[[gnu::noinline]] void out_of_memory() {
  std::free(reserve);
  reserve = nullptr;
  std::set_new_handler(nullptr);
  HandleErrorFrame(kHeapOverflow, __builtin_frame_address(0));
}

}  // namespace

void SysInitMemory() {
  if (reserve == nullptr) reserve = std::malloc(kReserve);
  std::set_new_handler(out_of_memory);
}
