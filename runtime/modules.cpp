// The start and finish of the modules of the table the entry was given.
#include "runtime/modules.h"

#include "runtime/entry.h"
#include "runtime/fpu.h"
#include "runtime/process_state.h"

void InitializeModules() {
  // The system initialisation probes the SSE unit again.
  Process.os_supports_sse = false;
  InitFinalTable* table = EntryInformation.InitFinal;
  if (table == nullptr) return;
  for (std::int32_t i = 0; i < table->count; ++i) {
    if (table->entries[i].init != nullptr) table->entries[i].init();
    table->initialized = i + 1;
  }
}

void FinalizeModules() {
  InitFinalTable* table = EntryInformation.InitFinal;
  if (table == nullptr) return;
  while (table->initialized > 0) {
    --table->initialized;
    const ModuleProc final = table->entries[table->initialized].final;
    if (final != nullptr) final();
  }
}
