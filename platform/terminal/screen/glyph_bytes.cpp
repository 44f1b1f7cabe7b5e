/*
 * Fills one flat table with 256 glyphs per page, so that drawing needs no encoding; a character
 * set replaces single entries.
 */
#include "platform/terminal/screen/glyph_bytes.h"

#include <algorithm>

#include "platform/common/utf8.h"
#include "platform/model/glyphs.h"

namespace platform::terminal {

// index() relies on this: page 2, byte 65 is entry 2 * 256 + 65 = 577 of 768.
static_assert(static_cast<std::size_t>(Page::kAsciiOnly) + 1 == GlyphBytes::kPages);

GlyphBytes::GlyphBytes() {
  for (std::size_t page = 0; page < kPages; ++page) {
    for (int b = 0; b < 256; ++b) {
      Glyph& g = table_[page * 256 + static_cast<std::size_t>(b)];
      g.size = static_cast<std::uint8_t>(encode_utf8(
          glyph(static_cast<std::uint8_t>(b), static_cast<Page>(page)), g.bytes.data()));
    }
  }
}

void GlyphBytes::set(Page page, std::uint8_t byte, std::string_view bytes) {
  Glyph& g = table_[index(page, byte)];
  // Longer input is cut to four bytes; after shorter input, old bytes past size stay but are not
  // sent.
  g.size = static_cast<std::uint8_t>(std::min(bytes.size(), kMostBytes));
  std::copy_n(bytes.begin(), g.size, g.bytes.begin());
}

const GlyphBytes& GlyphBytes::utf8() {
  static const GlyphBytes table;
  return table;
}

}  // namespace platform::terminal
