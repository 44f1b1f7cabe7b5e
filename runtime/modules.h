// The module table's shape and the start and finish of its modules. The
// table itself belongs to the program; the entry hands it over in
// EntryInformation.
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

// Both run the table the entry was given; without one they do nothing.
void InitializeModules();
void FinalizeModules();
