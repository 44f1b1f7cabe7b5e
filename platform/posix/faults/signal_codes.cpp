/*
 * Turns a signal and its si_code into the exception code that the fault record starts from, which
 * processor_exception_code may then refine. A stack overflow is decided first, then an exact match
 * of signal and si_code, then the signal alone. SIGFPE with FPE_INTDIV thus gives
 * kStatusIntegerDivideByZero, while SIGFPE with an unlisted si_code gives kStatusFloatStackCheck.
 */
#include "platform/posix/faults/signal_codes.h"

#include <signal.h>

#include "platform/exceptions.h"

namespace platform::posix {

namespace {

struct CodeEntry {
  int signo;
  int si_code;
  std::uint32_t status;
};

// The finer kinds; any other si_code falls back to the signal's own row.
constexpr CodeEntry kByCode[] = {
    {SIGILL, ILL_PRVOPC, kStatusPrivilegedInstruction},
    {SIGILL, ILL_PRVREG, kStatusPrivilegedInstruction},
    {SIGFPE, FPE_INTDIV, kStatusIntegerDivideByZero},
    {SIGFPE, FPE_INTOVF, kStatusIntegerOverflow},
    {SIGFPE, FPE_FLTDIV, kStatusFloatDivideByZero},
    {SIGFPE, FPE_FLTOVF, kStatusFloatOverflow},
    {SIGFPE, FPE_FLTUND, kStatusFloatUnderflow},
    {SIGFPE, FPE_FLTRES, kStatusFloatInexactResult},
    {SIGFPE, FPE_FLTINV, kStatusFloatInvalidOperation},
    {SIGFPE, FPE_FLTSUB, kStatusArrayBoundsExceeded},
};

struct SignalEntry {
  int signo;
  std::uint32_t status;
};

constexpr SignalEntry kBySignal[] = {
    {SIGSEGV, kStatusAccessViolation},   {SIGBUS, kStatusAccessViolation},
    {SIGILL, kStatusIllegalInstruction}, {SIGFPE, kStatusFloatStackCheck},
    {SIGTRAP, kStatusBreakpoint},
};

}  // namespace

std::uint32_t exception_code_for_signal(int signo, int si_code, bool stack_overflow) {
  // Must come before the tables, where SIGSEGV has only its kBySignal row and would end as
  // kStatusAccessViolation.
  if (signo == SIGSEGV && stack_overflow) return kStatusStackOverflow;
  for (const CodeEntry& e : kByCode) {
    if (e.signo == signo && e.si_code == si_code) return e.status;
  }
  for (const SignalEntry& e : kBySignal) {
    if (e.signo == signo) return e.status;
  }
  // Reached only by a signal without a kBySignal row.
  return kStatusAccessViolation;
}

}  // namespace platform::posix
