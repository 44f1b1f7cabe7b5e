// The module table and the start and finish of its modules.
#pragma once

#include <cstdint>

using ModuleProc = void (*)();

struct ModuleEntry {
  ModuleProc init;
  ModuleProc final;
};

struct InitFinalTable {
  std::int32_t count;
  std::int32_t initialized;
  ModuleEntry entries[4];
};

extern InitFinalTable InitFinal;

void InitializeModules();
void FinalizeModules();
