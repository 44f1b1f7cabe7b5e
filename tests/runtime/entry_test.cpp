// The entry's trampoline and the hand-over of a fault, in-process: both
// must let the headless exit's exception unwind through them.
#include "runtime/entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/exceptions.h"
#include "platform/frames.h"
#include "platform/headless/testing.h"
#include "runtime/errors.h"
#include "runtime/exitpath.h"
#include "runtime/fault_filter.h"
#include "runtime/modules.h"
#include "runtime/outermost.h"
#include "runtime/process_state.h"
#include "streams/textrec.h"

namespace {

// Starts as a non-null value, so the test's check for nullptr can pass only if record_own_frame
// really stored a link.
const void* seen_link = reinterpret_cast<const void*>(1);
const void* seen_return = nullptr;

// Takes one step up the frame chain from its own frame. It must not be inlined: it needs a frame
// of its own, whose return address points into whatever called it.
[[gnu::noinline]] void record_own_frame() {
  const platform::CallFrame own{reinterpret_cast<const void*>(&record_own_frame),
                                __builtin_frame_address(0)};
  platform::CallFrame caller{nullptr, reinterpret_cast<void*>(1)};
  if (!platform::GetCallerFrame(own, &caller)) return;
  seen_link = caller.frame;
  seen_return = caller.address;
}

// A null link is what stops a walk over the frames at the routine. The return address is the
// instruction after the trampoline's call, hence strictly above its start, and the trampoline is
// short enough for 16 bytes to bound it.
TEST(CallOutermost, TheRoutinesFrameEndsTheChainAndReturnsIntoTheTrampoline) {
  call_outermost(record_own_frame);
  EXPECT_EQ(seen_link, nullptr);
  const auto trampoline = reinterpret_cast<std::uintptr_t>(&call_outermost);
  const auto back = reinterpret_cast<std::uintptr_t>(seen_return);
  EXPECT_GT(back, trampoline);
  EXPECT_LT(back, trampoline + 16);
}

struct Thrown {
  int value;
};

[[noreturn, gnu::noinline]] void throw_from_routine() { throw Thrown{42}; }

TEST(CallOutermost, AnExceptionUnwindsThroughIt) {
  int caught = 0;
  try {
    call_outermost(throw_from_routine);
  } catch (const Thrown& t) {
    caught = t.value;
  }
  EXPECT_EQ(caught, 42);
}

// The pointer is itself volatile, so the compiler cannot see that it is null and drop or replace
// the store. The sanitizers are off here because they would report the write before the fault
// handlers get it.
[[gnu::noinline, gnu::no_sanitize("address", "undefined")]] void write_through_null() {
  volatile int* volatile target = nullptr;
  *target = 1;
}

// Lets a real fault run through the installed handlers inside the test process. The program's
// stack segment has to be recorded before the fault, because the filter declines faults raised on
// another stack.
class InProcessFault : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::use_headless();
    Text = {};
    SysInitStdIO();
    Runtime = {};
    Install_Exception_Handlers();
    Process.program_stack_segment = platform::GetStackSegment();
  }
  void TearDown() override {
    Remove_Exception_Handlers();
    Runtime = {};
    // The module table is not part of Runtime, so its progress mark is put back separately for the
    // next test.
    if (EntryInformation.InitFinal != nullptr) EntryInformation.InitFinal->initialized = 0;
    Text = {};
  }
};

// The store faults, the filter redirects execution to the error hand-over, and the exit path ends
// in the headless ProcessExit, which must unwind back through all of that to the catch below.
TEST_F(InProcessFault, EndsThroughTheExitPathAndUnwindsThroughTheHandOver) {
  // Called through a pointer: the compiler must not know that it cannot
  // throw, or the call gets no place in the handler's table.
  void (*volatile fault)() = write_through_null;
  std::uint32_t code = 0;
  bool held = false;
  try {
    fault();
  } catch (const platform::testing::ProcessExit& e) {
    code = e.code;
    held = e.held_for_report;
  }
  EXPECT_EQ(code, 216u);
  EXPECT_TRUE(held) << "the console is asked to hold the report";
  EXPECT_EQ(Runtime.ExceptLevel, 0);
  // SetUnhandledExceptionFilter returns the filter it replaces, so nullptr here means that none
  // was installed any more.
  EXPECT_EQ(platform::SetUnhandledExceptionFilter(nullptr), nullptr)
      << "the exit path gives the fault handlers back before the process ends";
  const std::string out = platform::testing::take_stdout();
  EXPECT_EQ(out.rfind("Runtime error 216 at $", 0), 0u) << out;
}

// A plain Halt writes no report, so there is nothing to hold on screen.
TEST_F(InProcessFault, APlainHaltAsksToHoldNothing) {
  std::uint32_t code = 0;
  // Starts as true, the opposite of the expected value, so the check fails if no ProcessExit
  // arrives.
  bool held = true;
  try {
    Halt(7);
  } catch (const platform::testing::ProcessExit& e) {
    code = e.code;
    held = e.held_for_report;
  }
  EXPECT_EQ(code, 7u);
  EXPECT_FALSE(held);
  EXPECT_EQ(platform::testing::take_stdout(), "");
}

}  // namespace
