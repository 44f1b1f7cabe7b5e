// Key records from standard input that is not a terminal (a file or a pipe):
// each byte is one key with that character, and a line end, LF or CR LF, is
// one Enter. Nothing else is interpreted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/console_input.h"

namespace platform {

class RedirectedKeyDecoder {
 public:
  struct Result {
    std::size_t bytes;    // bytes taken
    std::size_t records;  // records written
  };

  // Each key makes a press and a release record; stops when `out` has no
  // room for both. A CR LF split between two calls is still one Enter.
  Result decode(std::span<const std::uint8_t> bytes, std::span<InputRecord> out);

 private:
  bool after_cr_ = false;
};

}  // namespace platform
