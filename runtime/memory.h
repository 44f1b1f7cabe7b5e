// The memory set-up of the system initialisation: memory that runs out is
// run-time error 203, as every other failure the program meets ends with its
// number; never an abort.
#pragma once

#include <cstdint>

inline constexpr std::uint16_t kHeapOverflow = 203;

// Installs the handler of a failed allocation (once is enough; again does
// no harm) and puts a little memory aside for the way out.
void SysInitMemory();
