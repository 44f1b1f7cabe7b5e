// Writing a whole block to a descriptor. Async-signal-safe: write only.
#pragma once

#include <cstddef>

namespace platform::posix {

// Writes all bytes to fd, going on after short writes and interruptions.
// Returns false with errno set when a write fails; *done is what went out.
bool write_all(int fd, const char* data, std::size_t count, std::size_t* done);

}  // namespace platform::posix
