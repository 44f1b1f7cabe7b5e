// The bytes each cell is sent as: the glyph its byte shows in its page,
// in the terminal's character set. Made once, for every byte of every
// page, so that drawing a cell is a look-up.
#pragma once

#include <array>

#include "platform/model/screen_model.h"
#include "platform/posix/charset/charset.h"

namespace platform::posix {

class GlyphBytes {
 public:
  // In charset; UTF-8 when it is null.
  explicit GlyphBytes(const Charset* charset = nullptr);
  const CharBytes& of(const Cell& c) const {
    return table_[static_cast<std::size_t>(c.page) * 256 + c.ch];
  }
  // The table for UTF-8, made on first use.
  static const GlyphBytes& utf8();

 private:
  static constexpr std::size_t kPages = 3;  // the values of Page
  std::array<CharBytes, kPages * 256> table_;
};

}  // namespace platform::posix
