// The process's unhandled-exception filter: the system's record and context
// handed to the program's filter in the platform's shape, and the registers
// it changed written back before the thread resumes.
#include "platform/exceptions.h"
#include "platform/win32/native.h"
#include "platform/win32/stacks.h"
#include "platform/win32/thread_context.h"

namespace platform {

namespace {

TopLevelExceptionFilter current_filter = nullptr;

// The SSE unit reports every unmasked exception under one of two
// codes; the exception itself is the first unmasked flag set in MXCSR.
constexpr DWORD kFloatMultipleFaults = 0xC00002B4u;
constexpr DWORD kFloatMultipleTraps = 0xC00002B5u;

struct MxcsrFlag {
  std::uint32_t flag;
  std::uint32_t code;
};

constexpr MxcsrFlag kMxcsrFlags[] = {
    {0x01, kStatusFloatInvalidOperation}, {0x02, kStatusFloatDenormalOperand},
    {0x04, kStatusFloatDivideByZero},     {0x08, kStatusFloatOverflow},
    {0x10, kStatusFloatUnderflow},        {0x20, kStatusFloatInexactResult},
};
constexpr int kMxcsrMaskShift = 7;

std::uint32_t exception_code(const EXCEPTION_RECORD& record, const CONTEXT& context) {
  if (record.ExceptionCode != kFloatMultipleFaults && record.ExceptionCode != kFloatMultipleTraps) {
    return record.ExceptionCode;
  }
  const std::uint32_t mxcsr = win32::sse_control_of(context);
  const std::uint32_t unmasked = ~(mxcsr >> kMxcsrMaskShift);
  for (const MxcsrFlag& f : kMxcsrFlags) {
    if (mxcsr & unmasked & f.flag) return f.code;
  }
  return record.ExceptionCode;
}

FaultRecord record_from(const EXCEPTION_RECORD& native, const CONTEXT& context) {
  FaultRecord record{};
  record.ExceptionCode = exception_code(native, context);
  record.ExceptionAddress = native.ExceptionAddress;
  record.NumberParameters = native.NumberParameters;
  for (DWORD i = 0; i < native.NumberParameters && i < 2; ++i) {
    record.ExceptionInformation[i] = native.ExceptionInformation[i];
  }
  return record;
}

LONG WINAPI native_filter(EXCEPTION_POINTERS* native) {
  const TopLevelExceptionFilter filter = current_filter;
  if (filter == nullptr) return EXCEPTION_CONTINUE_SEARCH;
  CONTEXT& regs = *native->ContextRecord;
  FaultRecord record = record_from(*native->ExceptionRecord, regs);
  FaultContext context = win32::registers_of(regs);
  context.SegSs = win32::on_program_stack(context.Sp) ? kProgramStack : kForeignStack;
  ExceptionPointers fault{&record, &context};
  const std::int32_t verdict = filter(&fault);
  if (verdict == kExceptionContinueExecution) {
    // What is left of the main stack is no place for the exit path.
    if (record.ExceptionCode == kStatusStackOverflow) context.Sp = win32::overflow_stack_top();
    win32::set_registers(regs, context);
  }
  return verdict;
}

// A stack overflow is taken before the system looks for handlers: on x64
// that search unwinds every frame of the stack, and under Wine it needs
// more room than the guard page leaves, so the process ended before the
// unhandled-exception filter was reached. Every other fault waits for it.
LONG WINAPI overflow_filter(EXCEPTION_POINTERS* native) {
  if (native->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  return native_filter(native);
}

void* overflow_handler = nullptr;

}  // namespace

// Ctrl+C and Ctrl+Break keep the system's default handling, and a console
// has no terminal state to restore: nothing more is installed.
TopLevelExceptionFilter SetUnhandledExceptionFilter(TopLevelExceptionFilter filter) {
  const TopLevelExceptionFilter previous = current_filter;
  current_filter = filter;
  if (filter != nullptr) {
    win32::prepare_main_stack();
    ::SetUnhandledExceptionFilter(native_filter);
    if (overflow_handler == nullptr)
      overflow_handler = ::AddVectoredExceptionHandler(1, overflow_filter);
  } else {
    ::SetUnhandledExceptionFilter(nullptr);
    if (overflow_handler != nullptr) ::RemoveVectoredExceptionHandler(overflow_handler);
    overflow_handler = nullptr;
  }
  return previous;
}

}  // namespace platform
