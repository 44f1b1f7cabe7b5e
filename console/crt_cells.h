// What the console driver's output side passes to every console call: the
// output handle, fetched anew each time, and 0-based cells.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/types.h"

namespace crt_detail {

inline platform::Handle console_out() {
  return platform::GetStdHandle(platform::kStdOutputHandle);
}

// The console counts from 0 and takes 16-bit signed coordinates.
inline platform::Coord cell(std::uint32_t x, std::uint32_t y) {
  return {static_cast<std::int16_t>(x - 1), static_cast<std::int16_t>(y - 1)};
}

}  // namespace crt_detail
