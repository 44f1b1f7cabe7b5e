// Which exception code each fatal signal kind becomes.
#include "platform/posix/faults/signal_codes.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/exceptions.h"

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

}  // namespace
