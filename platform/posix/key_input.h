// Fills the console input records from where standard input's keys come
// from: the terminal's bytes through the key decoder, or the bytes of a
// redirected standard input, each a key.
#pragma once

#include <cstdint>

#include "platform/posix/posix_console.h"

namespace platform::posix {

// A wait that ends only on input, a signal of the terminal or a held ESC's
// deadline.
inline constexpr std::uint32_t kWaitForInput = UINT32_MAX;

// Moves what has arrived into the console's input records. With nothing
// queued it waits at most wait_ms for input (a held ESC shortens the wait
// to its deadline, a resize ends it); it never waits for input that has
// ended.
void pump_input(PosixConsole& console, InputSource source, std::uint32_t wait_ms);

}  // namespace platform::posix
