// Typed bytes to characters in the locale's set, one byte at a time, so
// that a character split between two reads is joined: UTF-8 by its own
// decoder, a single-byte set by its table, any other set by trying the
// bytes held so far as one character.
#pragma once

#include <array>
#include <cstdint>

#include "platform/common/utf8.h"
#include "platform/terminal/charset/typed_set.h"

namespace platform::terminal {

class TextDecoder {
 public:
  using Step = Utf8Decoder::Step;
  // The longest character of any set the C library converts.
  static constexpr std::size_t kMostBytes = 8;

  // The set typed in from now on; null is UTF-8. Drops a partial character.
  void use(const TypedSet* set);
  Step push(std::uint8_t byte);
  bool pending() const { return utf8_.pending() || held_ != 0; }
  char32_t code_point() const { return ch_; }
  void reset();

 private:
  Step push_held(std::uint8_t byte);

  const TypedSet* set_ = nullptr;
  Utf8Decoder utf8_;
  std::array<std::uint8_t, kMostBytes> bytes_{};
  std::size_t held_ = 0;
  char32_t ch_ = 0;
};

}  // namespace platform::terminal
