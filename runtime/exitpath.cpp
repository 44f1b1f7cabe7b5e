// The exit path: finalisation, the report, the final flush, the exit code.
#include "runtime/exitpath.h"

#include "platform/process.h"
#include "runtime/errors.h"
#include "runtime/fault_filter.h"
#include "runtime/modules.h"
#include "runtime/report.h"

void Halt(std::uint16_t code) {
  Runtime.operatingsystem_result = code;
  Do_Exit();
}

void Do_Exit() {
  InternalExit();
  System_Exit();
}

void InternalExit() {
  FinalizeModules();
  // A fault at address 0 records a nil ErrorAddr; its code still says that
  // an error is pending.
  const bool report = Runtime.ErrorAddr != nullptr || Runtime.ErrorCode != 0;
  if (report) write_error_report();
  SysFlushStdIO();
  platform::HoldConsoleAtExit(report);
  // No argument list and no memory manager hold anything to release.
}

void System_Exit() {
  // The streams of a console program stay open until the process ends.
  Remove_Exception_Handlers();
  platform::ExitProcess(Runtime.operatingsystem_result);
}

void SysFlushStdIO() {
  TextRec* const streams[] = {&Text.Output, &Text.ErrOutput, &Text.StdOut, &Text.StdErr};
  for (TextRec* t : streams) {
    if (t->Mode == fmOutput) Flush(*t);
  }
}
