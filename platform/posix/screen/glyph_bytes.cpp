/*
 * Encodes the glyph of each byte in each page into one flat table, either for a caller's set or
 * for a shared UTF-8 instance.
 */
#include "platform/posix/screen/glyph_bytes.h"

#include "platform/model/glyphs.h"

namespace platform::posix {

GlyphBytes::GlyphBytes(const Charset* charset) {
  static constexpr Page kAll[kPages] = {Page::kCp866, Page::kCp1251, Page::kAsciiOnly};
  static_assert(static_cast<std::size_t>(Page::kAsciiOnly) + 1 == kPages);
  Charset utf8;
  const Charset& set = charset != nullptr ? *charset : utf8;
  for (Page page : kAll) {
    for (int b = 0; b < 256; ++b) {
      // Must match the index in of(): byte 0x41 of page value 1 lands at 321.
      table_[static_cast<std::size_t>(page) * 256 + static_cast<std::size_t>(b)] =
          set.encode(glyph(static_cast<std::uint8_t>(b), page));
    }
  }
}

const GlyphBytes& GlyphBytes::utf8() {
  static const GlyphBytes table;
  return table;
}

}  // namespace platform::posix
