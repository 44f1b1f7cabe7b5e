// Any bytes as a compiled terminfo entry: the reader answers or refuses,
// and never reads outside them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/posix/terminfo/terminfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)platform::posix::parse_terminfo(std::span<const std::uint8_t>(data, size));
  return 0;
}
