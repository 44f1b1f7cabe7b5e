// The run-time checks and the handler of memory that runs out: each ends the
// program with its error number, and the error's address is the place of the
// check in the routine that made it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/headless/testing.h"
#include "runtime/errors.h"
#include "runtime/memory.h"
#include "runtime/outermost.h"
#include "runtime/runtime_state.h"
#include "streams/textrec.h"

namespace {

namespace pt = platform::testing;

// Each call is followed by more work, so that it is no tail call and the
// routine keeps its frame.
[[gnu::noinline]] void range_check() {
  RangeError();
  Text.InOutRes = 0;
}
[[gnu::noinline]] void overflow_check() {
  OverflowError();
  Text.InOutRes = 0;
}
[[gnu::noinline]] void io_check() {
  Text.InOutRes = 106;
  IOCheck();
  Text.InOutRes = 0;
}
// An allocation that fails calls the handler the memory set-up installed.
[[gnu::noinline]] void memory_runs_out() {
  SysInitMemory();
  std::get_new_handler()();
  SysInitMemory();
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// The heap's figures come from the C library's own allocator.
#define HEAP_FIGURES 1
[[gnu::noinline]] void call_memory_handler() {
  std::get_new_handler()();
  Text.InOutRes = 0;
}
#endif

// Each check runs as the program's routines do, below the entry's
// trampoline, where the report's walk of the frames ends: above it lie the
// test framework's frames, which need not keep a chain of frames at all.
TEST(Checks, EachEndsWithItsNumberAtThePlaceOfTheCheck) {
  struct Case {
    const char* name;
    void (*check)();
    std::uint32_t code;
  };
  const Case cases[] = {
      {"range", range_check, 201},
      {"overflow", overflow_check, 215},
      {"I/O result", io_check, 106},
      {"memory", memory_runs_out, kHeapOverflow},
  };
  for (const Case& c : cases) {
    pt::use_headless();
    Runtime = {};
    Text = {};
    std::uint32_t exit_code = 0;
    try {
      call_outermost(c.check);
    } catch (const pt::ProcessExit& exit) {
      exit_code = exit.code;
    }
    EXPECT_EQ(exit_code, c.code) << c.name;
    EXPECT_EQ(Runtime.ErrorCode, c.code) << c.name;
    const auto at = reinterpret_cast<std::uintptr_t>(Runtime.ErrorAddr);
    const auto routine = reinterpret_cast<std::uintptr_t>(c.check);
    EXPECT_GT(at, routine) << c.name;
    EXPECT_LT(at, routine + 64) << c.name;
  }
  Runtime = {};
  Text = {};
  SysInitMemory();
}

// The handler gives the reserve the memory set-up took back to the heap, so
// that the way out has room even when nothing else is left.
TEST(Checks, MemoryThatRunsOutGivesBackTheReserve) {
#if !defined(HEAP_FIGURES)
  GTEST_SKIP() << "the heap's figures come from the C library's own allocator";
#else
  pt::use_headless();
  Runtime = {};
  Text = {};
  SysInitStdIO();
  SysInitMemory();
  const std::size_t held = mallinfo2().uordblks;
  std::uint32_t exit_code = 0;
  try {
    call_outermost(call_memory_handler);
  } catch (const pt::ProcessExit& exit) {
    exit_code = exit.code;
  }
  const std::string report = pt::take_stdout();
  const std::size_t left = mallinfo2().uordblks;
  EXPECT_EQ(exit_code, kHeapOverflow);
  EXPECT_EQ(report.rfind("Runtime error 203 at $", 0), 0u) << report;
  EXPECT_GE(held, left + 32 * 1024) << "in use before " << held << ", after " << left;
  Runtime = {};
  Text = {};
  SysInitMemory();
#endif
}

}  // namespace
