// The character set of the user's locale, in which the terminal shows and
// sends text: each character the program draws converted to it, the bytes
// typed converted from it. UTF-8 needs no conversion; any other set the C
// library knows goes through its iconv, opened once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/common/utf8.h"
#include "platform/terminal/charset/typed_set.h"

namespace platform::posix {

// The bytes of one character in the set.
struct CharBytes {
  static constexpr std::size_t kMost = 4;
  std::array<char, kMost> bytes{};
  std::uint8_t size = 0;
};

// Drawn for a character the set cannot show: one column, as the character
// would have taken.
inline constexpr char kNoGlyph = '?';

class Charset final : public terminal::TypedSet {
 public:
  Charset() = default;
  ~Charset();
  Charset(const Charset&) = delete;
  Charset& operator=(const Charset&) = delete;

  // Converts to and from the named set from now on. False, and UTF-8 stays,
  // when the C library cannot convert it.
  bool open(const std::string& codeset);
  bool utf8() const { return to_set_ == nullptr; }
  // What the key decoder reads typed text through: null for UTF-8.
  const terminal::TypedSet* typed() const { return utf8() ? nullptr : this; }
  bool single_byte() const override { return single_byte_; }

  // The bytes of ch; kNoGlyph for a character the set does not have.
  CharBytes encode(char32_t ch) const;
  // The bytes of each of chars, as encode gives them, into out (of the same
  // size); in a single-byte set up to kMostAtOnce characters go through one
  // conversion, and one more for each character it does not have.
  static constexpr std::size_t kMostAtOnce = 256;
  void encode_all(std::span<const char32_t> chars, std::span<CharBytes> out) const;

  char32_t byte_char(std::uint8_t byte) const override { return from_byte_[byte]; }
  Utf8Decoder::Step decode(const std::uint8_t* bytes, std::size_t n, char32_t& ch) const override;

 private:
  void close();
  bool fill_byte_table();

  void* to_set_ = nullptr;    // iconv from 32-bit code points
  void* from_set_ = nullptr;  // iconv to 32-bit code points
  bool single_byte_ = false;
  std::array<char32_t, 256> from_byte_{};
};

// The character set the locale names: LC_CTYPE taken from the environment
// (LC_ALL, LC_CTYPE, LANG), its codeset. Empty for the C and POSIX locales
// and for a locale the system does not have, whose terminals are taken to
// speak UTF-8 as before.
std::string locale_codeset();

}  // namespace platform::posix
