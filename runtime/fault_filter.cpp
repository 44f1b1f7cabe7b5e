// The process's unhandled-fault filter: picks the run-time error for a
// fault and sends the faulting thread to JumpToHandleErrorFrame.
#include "runtime/fault_filter.h"

#include <cstdint>

#include "platform/control_words.h"
#include "platform/exceptions.h"
#include "runtime/fpu.h"
#include "runtime/process_state.h"

namespace {

// Pairs a platform fault code with the run-time error number to report and the flag stored in
// ResetFPU for it.
struct FaultError {
  std::uint32_t code;
  std::uint8_t error;
  bool reset_fpu;
};

using namespace platform;

// clang-format off
constexpr FaultError kFaultErrors[] = {
    {kStatusAccessViolation, 216, true},
    {kStatusIllegalInstruction, 216, true},
    {kStatusArrayBoundsExceeded, 201, false},
    {kStatusFloatDenormalOperand, 206, true},
    {kStatusFloatDivideByZero, 200, true},
    {kStatusFloatInexactResult, 207, true},
    {kStatusFloatInvalidOperation, 207, true},
    {kStatusFloatOverflow, 205, true},
    {kStatusFloatStackCheck, 207, true},
    {kStatusFloatUnderflow, 206, true},
    {kStatusIntegerDivideByZero, 200, true},
    {kStatusIntegerOverflow, 215, false},
    {kStatusPrivilegedInstruction, 218, false},
    {kStatusStackOverflow, 202, false},
    {kStatusControlCExit, 217, true},
};
// clang-format on

constexpr std::uint32_t kErrorSeverity = 0xC0000000u;

FaultError error_for(std::uint32_t code) {
  for (const FaultError& e : kFaultErrors) {
    if (e.code == code) return e;
  }
  // Both top bits must be set, not just one: an unlisted 0xC0000420 gives 217, while 0x80000003
  // has only bit 31 and falls through to 255.
  if ((code & kErrorSeverity) == kErrorSeverity) return {code, 217, true};
  return {code, 255, true};
}

}  // namespace

std::int32_t SysWin32_I386_Exception_Handler(ExceptionPointers* fault) {
  const FaultRecord& record = *fault->ExceptionRecord;
  FaultContext& context = *fault->ContextRecord;
  // A fault on a stack other than the program's is left to the system, as the handover runs on the
  // faulting thread's own stack.
  if (context.SegSs != Process.program_stack_segment) return kExceptionContinueSearch;
  const FaultError chosen = error_for(record.ExceptionCode);
  // The context is left unchanged here, so the thread resumes at the same instruction and no error
  // is recorded.
  if (record.ExceptionCode == kStatusAccessViolation && Is_Prefetch(record.ExceptionAddress)) {
    return kExceptionContinueExecution;
  }
  // While sse_check is set, an illegal instruction is the answer to the SSE probe: the flag is
  // cleared and Ip moves past the probe, since resuming on it would fault again.
  if (record.ExceptionCode == kStatusIllegalInstruction && Process.sse_check) {
    Process.os_supports_sse = false;
    context.Ip += kSseProbeLength;
    return kExceptionContinueExecution;
  }
  // ExceptLevel indexes the three arrays below, so a fault that finds them full is passed on
  // before anything is stored.
  if (Runtime.ExceptLevel >= kMaxExceptLevel) return kExceptionContinueSearch;
  Runtime.ExceptEip[Runtime.ExceptLevel] = record.ExceptionAddress;
  Runtime.ExceptError[Runtime.ExceptLevel] = chosen.error;
  Runtime.ResetFPU[Runtime.ExceptLevel] = chosen.reset_fpu;
  ++Runtime.ExceptLevel;
  // Only Ip changes, so the jump target still sees the faulting routine's frame pointer. On
  // Windows, native_filter writes the context back because of the verdict returned here, and after
  // a stack overflow it also moves Sp to the separate overflow stack.
  context.Ip = reinterpret_cast<std::uintptr_t>(&JumpToHandleErrorFrame);
  return kExceptionContinueExecution;
}

void Install_Exception_Handlers() { SetUnhandledExceptionFilter(SysWin32_I386_Exception_Handler); }

void Remove_Exception_Handlers() { SetUnhandledExceptionFilter(nullptr); }
