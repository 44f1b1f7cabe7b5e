// Which exception code each fatal signal kind becomes.
#include "platform/posix/faults/signal_codes.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/exceptions.h"
#include "platform/posix/faults/fault_stacks.h"

namespace {

using namespace platform;
using platform::posix::exception_code_for_signal;

struct SignalCase {
  int signo;
  int si_code;
  bool stack_overflow;
  std::uint32_t code;
};

const SignalCase kSignals[] = {
    {SIGSEGV, SEGV_MAPERR, false, kStatusAccessViolation},
    {SIGSEGV, SEGV_ACCERR, false, kStatusAccessViolation},
    {SIGSEGV, SEGV_MAPERR, true, kStatusStackOverflow},
    {SIGBUS, BUS_ADRERR, false, kStatusAccessViolation},
    {SIGBUS, BUS_ADRERR, true, kStatusAccessViolation},
    {SIGILL, ILL_ILLOPC, false, kStatusIllegalInstruction},
    {SIGILL, ILL_PRVOPC, false, kStatusPrivilegedInstruction},
    {SIGILL, ILL_PRVREG, false, kStatusPrivilegedInstruction},
    {SIGFPE, FPE_INTDIV, false, kStatusIntegerDivideByZero},
    {SIGFPE, FPE_INTOVF, false, kStatusIntegerOverflow},
    {SIGFPE, FPE_FLTDIV, false, kStatusFloatDivideByZero},
    {SIGFPE, FPE_FLTOVF, false, kStatusFloatOverflow},
    {SIGFPE, FPE_FLTUND, false, kStatusFloatUnderflow},
    {SIGFPE, FPE_FLTRES, false, kStatusFloatInexactResult},
    {SIGFPE, FPE_FLTINV, false, kStatusFloatInvalidOperation},
    {SIGFPE, FPE_FLTSUB, false, kStatusArrayBoundsExceeded},
    {SIGFPE, SI_USER, false, kStatusFloatStackCheck},
    {SIGTRAP, SI_KERNEL, false, kStatusBreakpoint},
    {SIGTRAP, TRAP_BRKPT, false, kStatusBreakpoint},
};

TEST(SignalCodes, EachKindBecomesTheExceptionCodeOfTheSameKind) {
  for (const SignalCase& c : kSignals) {
    EXPECT_EQ(exception_code_for_signal(c.signo, c.si_code, c.stack_overflow), c.code)
        << "signal " << c.signo << " code " << c.si_code;
  }
}

// The kernel keeps a gap of a megabyte below a stack that may still grow: a
// fault there or in the stack's own lowest part, give or take the 64 KB a
// frame may reach past the pointer, is the stack running out; one further
// off is an access like any other.
TEST(SignalCodes, AFaultIsAStackOverflowOnlyNearTheStacksLowestAddress) {
  platform::posix::prepare_fault_stacks();
  const StackBounds bounds = GetMainStackBounds();
  ASSERT_GT(bounds.top, bounds.reserve);
  const std::uintptr_t low = bounds.top - bounds.reserve;
  constexpr std::uintptr_t kSpan = (1u << 20) + (64u << 10);
  const struct {
    std::uintptr_t address;
    bool overflow;
  } cases[] = {
      {low, true},
      {low - kSpan, true},
      {low - kSpan - 1, false},
      {low + kSpan - 1, true},
      {low + kSpan, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::posix::is_stack_overflow_address(c.address), c.overflow)
        << "at " << static_cast<std::intptr_t>(c.address - low) << " from the lowest";
  }
}

}  // namespace
