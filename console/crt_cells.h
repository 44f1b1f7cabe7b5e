// What the console driver's output side passes to every console call: the
// output handle, fetched anew each time, and the console's 0-based cells.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/types.h"

namespace crt_detail {

inline platform::Handle console_out() { return platform::GetStdHandle(platform::kStdOutputHandle); }

// The driver counts columns and rows from 1, the console from 0 in 16-bit
// signed coordinates; these are the only conversions between the two.
inline std::int16_t to_console(std::uint32_t v) { return static_cast<std::int16_t>(v - 1); }
inline std::uint32_t from_console(std::int16_t v) { return static_cast<std::uint32_t>(v) + 1; }

inline platform::Coord cell(std::uint32_t x, std::uint32_t y) {
  return {to_console(x), to_console(y)};
}

}  // namespace crt_detail
