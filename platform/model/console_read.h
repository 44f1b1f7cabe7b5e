// A read of the console (ReadFile on its input handle) on a backend that
// keeps the console as a model: what it gets is the characters of the keys
// pressed, as a console's own read gives them.
#pragma once

#include <cstdint>

#include "platform/model/model_console.h"

namespace platform {

// Reads the characters of the key presses queued in the console's input,
// at most count, into buffer; with none queued, one turn of the backend's
// loop: present, then wait for input, until at least one comes. Key
// releases and keys without a character are taken and dropped. Once the
// input has ended, what is queued is read and then 0 bytes. Always true:
// the end of the input reads as 0 bytes, not as a failure.
bool read_console_keys(ModelConsole& console, void* buffer, std::uint32_t count,
                       std::uint32_t* read_count);

}  // namespace platform
