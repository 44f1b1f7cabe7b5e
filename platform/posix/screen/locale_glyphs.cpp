#include "platform/posix/screen/locale_glyphs.h"

#include "platform/model/glyphs.h"

namespace platform::posix {

terminal::GlyphBytes glyphs_in(const Charset& charset) {
  terminal::GlyphBytes table;
  if (charset.utf8()) return table;
  for (std::size_t page = 0; page < terminal::GlyphBytes::kPages; ++page) {
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<std::uint8_t>(b);
      const CharBytes out = charset.encode(glyph(byte, static_cast<Page>(page)));
      table.set(static_cast<Page>(page), byte, std::string_view(out.bytes.data(), out.size));
    }
  }
  return table;
}

}  // namespace platform::posix
