// The process entry: from the C++ main to the drill routine.
#pragma once

#include <cstdint>

#include "runtime/modules.h"

using MainRoutine = void (*)();

struct EntryInformation_t {
  InitFinalTable* InitFinal;
  const void* ThreadvarTables;
  MainRoutine PascalMain;
  std::uint8_t valgrind_used;
};

extern EntryInformation_t EntryInformation;

[[noreturn]] void Exe_Entry(const EntryInformation_t& info);
