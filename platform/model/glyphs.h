// What a cell's byte shows, by the output code page it was written in.
#pragma once

#include <cstdint>

namespace platform {

// The table a cell's byte is read through; kept per cell because the code
// page may change between writes.
enum class Page : std::uint8_t { kCp866, kCp1251, kAsciiOnly };

Page page_for(std::uint32_t code_page);

// Never a control character: bytes below 32 and 127 show their code page 866
// glyphs in every page, and every result is one terminal column wide.
char32_t glyph(std::uint8_t byte, Page page);

}  // namespace platform
