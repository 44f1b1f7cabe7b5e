/*
 * Fills in the entry record for a console program and hands it to Exe_Entry, which never returns.
 */
#include "program/startup.h"

#include "drill/drill.h"
#include "program/module_table.h"
#include "runtime/entry.h"
#include "runtime/process_state.h"

void _mainCRTStartup() {
  Process.is_console = true;
  EntryInformation_t info{};
  info.InitFinal = &InitFinal;
  info.ThreadvarTables = nullptr;
  info.PascalMain = &drill_main;
  info.valgrind_used = 0;
  Exe_Entry(info);
}
