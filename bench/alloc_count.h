// What alloc_count.so counts in the program it is preloaded into, as the
// file it writes them to holds them.
#pragma once

#include <cstdint>

inline constexpr const char* kAllocCountFile = "ALLOC_COUNT_FILE";

struct AllocCounts {
  std::uint64_t allocations = 0;
  std::uint64_t bytes = 0;
};
