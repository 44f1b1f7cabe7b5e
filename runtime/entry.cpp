/*
 * Keeps the entry record, installs the fault filter, runs the program's main routine and ends the
 * process when it returns.
 */
#include "runtime/entry.h"

#include "platform/exceptions.h"
#include "runtime/exitpath.h"
#include "runtime/fault_filter.h"
#include "runtime/outermost.h"
#include "runtime/process_state.h"

EntryInformation_t EntryInformation;

ProcessState Process;

void Exe_Entry(const EntryInformation_t& info) {
  EntryInformation = info;
  Install_Exception_Handlers();
  Process.stack_top = __builtin_frame_address(0);
  // The fault filter declines faults whose stack identity differs from this, so it is set before
  // the routine runs.
  Process.program_stack_segment = platform::GetStackSegment();
  call_outermost(EntryInformation.PascalMain);
  System_Exit();
}
