#include "platform/model/glyphs.h"

#include <array>

#include "platform/common/cp866.h"
#include "platform/control_chars.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Bytes 0x80-0xBF of code page 1251; 0xC0-0xFF are U+0410-U+044F in order.
// 0x98 is unassigned. The soft hyphen 0xAD is drawn as a hyphen because
// terminals give U+00AD no column.
// clang-format off
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x002D, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};
// clang-format on

}  // namespace

Page page_for(std::uint32_t code_page) {
  if (code_page == kCodePage866) return Page::kCp866;
  if (code_page == kCodePage1251) return Page::kCp1251;
  return Page::kAsciiOnly;
}

char32_t glyph(std::uint8_t byte, Page page) {
  if (byte < 0x20 || byte == ascii::kDelete || page == Page::kCp866) return cp866_to_unicode(byte);
  if (byte < 0x80) return byte;
  if (page == Page::kAsciiOnly) return kReplacement;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return kCp1251High[byte - 0x80];
}

}  // namespace platform
