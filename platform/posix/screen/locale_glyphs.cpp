/*
 * Builds a glyph table for a character set by converting a whole page of glyphs per call, with
 * UTF-8 returning early.
 */
#include "platform/posix/screen/locale_glyphs.h"

#include <array>

#include "platform/model/glyphs.h"

namespace platform::posix {

terminal::GlyphBytes glyphs_in(const Charset& charset) {
  terminal::GlyphBytes table;
  // The default-made table goes out unchanged here, so it has to hold UTF-8 already.
  if (charset.utf8()) return table;
  // A page at a time: in a single-byte set, one conversion each.
  std::array<char32_t, 256> glyphs{};
  std::array<CharBytes, 256> bytes{};
  for (std::size_t page = 0; page < terminal::GlyphBytes::kPages; ++page) {
    for (std::size_t b = 0; b < glyphs.size(); ++b) {
      glyphs[b] = glyph(static_cast<std::uint8_t>(b), static_cast<Page>(page));
    }
    charset.encode_all(glyphs, bytes);
    for (std::size_t b = 0; b < bytes.size(); ++b) {
      // Entry b of both arrays belongs to byte b; the view covers only the size bytes in use.
      table.set(static_cast<Page>(page), static_cast<std::uint8_t>(b),
                std::string_view(bytes[b].bytes.data(), bytes[b].size));
    }
  }
  return table;
}

}  // namespace platform::posix
