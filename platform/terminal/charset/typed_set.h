// What reading typed text asks of a character set other than UTF-8: the
// key decoder decodes through this alone, so that it needs no conversion
// library of its own (the web backend's decoder has only UTF-8).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/common/utf8.h"

namespace platform::terminal {

class TypedSet {
 public:
  // Every byte of the set is a whole character.
  virtual bool single_byte() const = 0;
  // The character a byte of a single-byte set stands for; 0 for a byte that
  // stands for none.
  virtual char32_t byte_char(std::uint8_t byte) const = 0;
  // The bytes as one character: kDone with ch, kNeedMore when they are the
  // start of one, kInvalid when they cannot start one.
  virtual Utf8Decoder::Step decode(const std::uint8_t* bytes, std::size_t n,
                                   char32_t& ch) const = 0;

 protected:
  ~TypedSet() = default;
};

}  // namespace platform::terminal
