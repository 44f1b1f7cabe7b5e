#include "streams/numconv.h"

namespace {

constexpr std::uint8_t kNoDigit = 0xFF;

std::uint8_t digit_of(std::uint8_t c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  return kNoDigit;
}

// 1-based access, as the positions the conversion reports are 1-based.
std::uint8_t at(const ShortString& s, std::int32_t pos) { return s.data[pos - 1]; }

ShortString decimal_text(bool negative, std::uint32_t magnitude) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  ShortString s;
  if (negative) s.data[s.len++] = '-';
  while (n > 0) s.data[s.len++] = static_cast<std::uint8_t>(digits[--n]);
  return s;
}

// Base prefix at pos; returns the base and moves pos past the prefix.
std::uint8_t scan_base(const ShortString& s, std::int32_t& pos) {
  const std::int32_t len = s.len;
  const std::uint8_t c = at(s, pos);
  if (c == '$' || c == 'x' || c == 'X') {
    ++pos;
    return 16;
  }
  if (c == '%' || c == '&') {
    ++pos;
    return c == '%' ? 2 : 8;
  }
  if (c == '0' && pos < len && (at(s, pos + 1) == 'x' || at(s, pos + 1) == 'X')) {
    pos += 2;
    return 16;
  }
  return 10;
}

}  // namespace

ShortString Int_Str(std::int32_t value) {
  const bool negative = value < 0;
  // Negating as unsigned keeps -2147483648 representable.
  const std::uint32_t magnitude =
      negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  return decimal_text(negative, magnitude);
}

ShortString Int_Str(std::uint32_t value) { return decimal_text(false, value); }

ValPrefix InitVal(const ShortString& s) {
  ValPrefix r{1, false, 10};
  const std::int32_t len = s.len;
  if (len == 0) return r;
  while (r.pos <= len && (at(s, r.pos) == ' ' || at(s, r.pos) == '\t')) ++r.pos;
  if (r.pos <= len && (at(s, r.pos) == '+' || at(s, r.pos) == '-')) {
    r.negative = at(s, r.pos) == '-';
    ++r.pos;
  }
  if (r.pos <= len) r.base = scan_base(s, r.pos);
  // The last character is never skipped, so "0" and "00" still have a digit.
  while (r.pos < len && at(s, r.pos) == '0') ++r.pos;
  return r;
}

std::int32_t val_sint_shortstr(const ShortString& s, std::int32_t& err) {
  const ValPrefix prefix = InitVal(s);
  const std::int32_t len = s.len;
  if (prefix.pos > len) {
    err = prefix.pos;
    return 0;
  }
  std::uint32_t limit = 0xFFFFFFFFu;
  if (prefix.base == 10) limit = prefix.negative ? 2147483648u : 2147483647u;
  const std::uint32_t base = prefix.base;
  std::uint32_t t = 0;
  for (std::int32_t pos = prefix.pos; pos <= len; ++pos) {
    const std::uint8_t d = digit_of(at(s, pos));
    if (d == kNoDigit || d >= base || t > 0xFFFFFFFFu / base || t * base > limit - d) {
      err = pos;
      return 0;
    }
    t = t * base + d;
  }
  err = 0;
  if (prefix.negative) t = 0u - t;
  return static_cast<std::int32_t>(t);
}
