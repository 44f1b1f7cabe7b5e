#include "platform/posix/faults/fault_stacks.h"

#include <pthread.h>
#include <signal.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>

#include "platform/exceptions.h"

namespace platform::posix {

namespace {

// The kernel keeps a gap of this size below a growing stack; an access in it
// (or in the pages it could not grow into) means the stack ran out.
constexpr std::uintptr_t kGuardSpan = (1u << 20) + (64u << 10);
constexpr std::size_t kAltStackSize = 64u << 10;
// The exit path with the report runs here after a stack overflow.
constexpr std::size_t kOverflowStackSize = 256u << 10;

alignas(64) unsigned char alt_stack[kAltStackSize];
alignas(64) unsigned char overflow_stack[kOverflowStackSize];

StackBounds main_bounds{};
bool bounds_known = false;
bool alt_stack_installed = false;

bool in_buffer(std::uintptr_t sp, const unsigned char* buffer, std::size_t size) {
  const auto low = reinterpret_cast<std::uintptr_t>(buffer);
  return sp >= low && sp <= low + size;
}

#if defined(__GLIBC__)
// The C library's record of the stack pointer at the program's entry.
extern "C" void* __libc_stack_end;

// Below this the kernel keeps no mapping within one limit's reach of the
// stack's top, and the limit alone bounds the stack; a larger one may meet
// a mapping first.
constexpr std::uintptr_t kSmallestMappingGap = 128u << 20;

// The main stack's bounds as the thread library works them out, without
// the read of /proc/self/maps it takes for the top of the stack's mapping:
// that top is just above the program's file name, which the kernel copies
// there first (AT_EXECFN), a pointer's size below the mapping's end.
// Bounds of zero where the limit is too large for that.
StackBounds libc_main_stack() {
  StackBounds bounds{};
  rlimit limit{};
  const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur >= kSmallestMappingGap || name == nullptr) {
    return bounds;
  }
  const auto page = static_cast<std::uintptr_t>(getpagesize());
  const std::uintptr_t top = (reinterpret_cast<std::uintptr_t>(__libc_stack_end) & -page) + page;
  const std::uintptr_t mapping_end =
      (reinterpret_cast<std::uintptr_t>(name) + std::strlen(name) + 1 + page - 1) & -page;
  if (mapping_end < top || mapping_end - top >= limit.rlim_cur) return bounds;
  bounds.top = top;
  bounds.reserve = (static_cast<std::uintptr_t>(limit.rlim_cur) - (mapping_end - top)) & -page;
  return bounds;
}
#else
StackBounds libc_main_stack() { return {}; }
#endif

StackBounds query_main_stack() {
  StackBounds bounds = libc_main_stack();
  if (bounds.top != 0) return bounds;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attr, &low, &size) == 0) {
      bounds.top = reinterpret_cast<std::uintptr_t>(low) + size;
      bounds.reserve = size;
    }
    pthread_attr_destroy(&attr);
  }
  if (bounds.top == 0) {
    // Nothing better known: from here upward one rlimit's worth.
    rlimit limit{};
    getrlimit(RLIMIT_STACK, &limit);
    bounds.top = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    bounds.reserve = limit.rlim_cur == RLIM_INFINITY ? (8u << 20) : limit.rlim_cur;
  }
  return bounds;
}

void ensure_main_bounds() {
  if (bounds_known) return;
  main_bounds = query_main_stack();
  bounds_known = true;
}

std::uintptr_t main_stack_low() {
  return main_bounds.top > main_bounds.reserve ? main_bounds.top - main_bounds.reserve : 0;
}

}  // namespace

void prepare_fault_stacks() {
  ensure_main_bounds();
  if (alt_stack_installed) return;
  stack_t alt{};
  alt.ss_sp = alt_stack;
  alt.ss_size = sizeof alt_stack;
  alt_stack_installed = sigaltstack(&alt, nullptr) == 0;
}

bool on_program_stack(std::uintptr_t sp) {
  const std::uintptr_t low = main_stack_low();
  const std::uintptr_t guard_low = low > kGuardSpan ? low - kGuardSpan : 0;
  return (sp >= guard_low && sp <= main_bounds.top) || in_buffer(sp, alt_stack, sizeof alt_stack) ||
         in_buffer(sp, overflow_stack, sizeof overflow_stack);
}

bool is_stack_overflow_address(std::uintptr_t address) {
  const std::uintptr_t low = main_stack_low();
  return address + kGuardSpan >= low && address < low + kGuardSpan;
}

std::uintptr_t overflow_stack_top() {
  const auto end = reinterpret_cast<std::uintptr_t>(overflow_stack + sizeof overflow_stack);
  return (end - 64) & ~std::uintptr_t{15};
}

}  // namespace platform::posix

namespace platform {

StackBounds GetMainStackBounds() {
  posix::ensure_main_bounds();
  return posix::main_bounds;
}

std::uint32_t GetStackSegment() {
  posix::ensure_main_bounds();
  // The frame, not a local: a sanitizer may keep locals elsewhere.
  return posix::on_program_stack(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)))
             ? kProgramStack
             : kForeignStack;
}

}  // namespace platform
