// The bytes each cell is sent as: the glyph its byte shows in its page,
// in UTF-8 unless the terminal's character set puts other bytes in. Made
// once, for every byte of every page, so that drawing a cell is a look-up.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/model/screen_model.h"

namespace platform::terminal {

class GlyphBytes {
 public:
  // The longest glyph of any character set.
  static constexpr std::size_t kMostBytes = 4;
  struct Glyph {
    std::array<char, kMostBytes> bytes{};
    std::uint8_t size = 0;
  };
  static constexpr std::size_t kPages = 3;  // the values of Page

  // Every glyph in UTF-8.
  GlyphBytes();
  const Glyph& of(const Cell& c) const { return table_[index(c.page, c.ch)]; }
  // The glyph of that byte in that page as other bytes, at most kMostBytes.
  void set(Page page, std::uint8_t byte, std::string_view bytes);
  // The table for UTF-8, made on first use.
  static const GlyphBytes& utf8();

 private:
  static std::size_t index(Page page, std::uint8_t byte) {
    return static_cast<std::size_t>(page) * 256 + byte;
  }
  std::array<Glyph, kPages * 256> table_;
};

}  // namespace platform::terminal
