// What a cell's byte shows, by the output code page it was written in.
#pragma once

#include <cstdint>

namespace platform::posix {

// The table a cell's byte is read through; kept per cell because the code
// page may change between writes.
enum class Page : std::uint8_t { kCp866, kCp1251, kAsciiOnly };

Page page_for(std::uint32_t code_page);

// Never a control character: bytes below 32 and 127 show their code page 866
// glyphs in every page, and every result is one terminal column wide.
char32_t glyph(std::uint8_t byte, Page page);

// Appends the UTF-8 form; returns the number of bytes (1 to 4).
int encode_utf8(char32_t ch, char* out);

}  // namespace platform::posix
