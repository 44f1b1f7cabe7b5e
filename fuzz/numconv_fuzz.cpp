// Build and run from the project root:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
//   -I. fuzz/numconv_fuzz.cpp console/numconv.cpp -o /tmp/numconv_fuzz && mkdir -p
//   /tmp/numconv_corpus && cp fuzz/numconv_seeds/* /tmp/numconv_corpus && /tmp/numconv_fuzz
//   -max_total_time=60 -max_len=64 /tmp/numconv_corpus
// The seeds hold the limits: boundary values like 2147483648 are too long
// for blind mutation to find quickly.
//
// Checks the number reader against a plain reference parser written from the
// syntax rules with 64-bit arithmetic, and that the decimal text of a number
// reads back as the same number.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "streams/numconv.h"

namespace {

struct Expected {
  std::int32_t value;
  std::int32_t err;
};

int digit_value(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Scans sign and base prefix with 0-based indexes; returns the index of the
// first digit.
std::size_t reference_prefix(const std::uint8_t* s, std::size_t n, bool& neg, int& base) {
  std::size_t i = 0;
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i < n) {
    if (s[i] == '$' || s[i] == 'x' || s[i] == 'X') {
      base = 16, ++i;
    } else if (s[i] == '%') {
      base = 2, ++i;
    } else if (s[i] == '&') {
      base = 8, ++i;
    } else if (s[i] == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
      base = 16, i += 2;
    }
  }
  while (i + 1 < n && s[i] == '0') ++i;
  return i;
}

Expected reference_val(const std::uint8_t* s, std::size_t n) {
  bool neg = false;
  int base = 10;
  std::size_t i = reference_prefix(s, n, neg, base);
  if (i >= n) return {0, static_cast<std::int32_t>(i + 1)};
  const std::uint64_t limit = base != 10 ? 0xFFFFFFFFull : neg ? 0x80000000ull : 0x7FFFFFFFull;
  std::uint64_t v = 0;
  for (; i < n; ++i) {
    const int d = digit_value(s[i]);
    if (d >= base) return {0, static_cast<std::int32_t>(i + 1)};
    v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (v > limit) return {0, static_cast<std::int32_t>(i + 1)};
  }
  const auto bits = static_cast<std::uint32_t>(neg ? (0x100000000ull - v) : v);
  return {static_cast<std::int32_t>(bits), 0};
}

void fail(const char* what, long long a, long long b) {
  std::fprintf(stderr, "mismatch in %s: %lld vs %lld\n", what, a, b);
  std::abort();
}

void check_round_trip(const std::uint8_t* data, std::size_t size) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, data, size < 4 ? size : 4);
  const auto value = static_cast<std::int32_t>(bits);
  const ShortString text = Int_Str(value);
  if (text.view() != std::to_string(value)) fail("signed Int_Str", value, text.len);
  if (Int_Str(bits).view() != std::to_string(bits)) fail("unsigned Int_Str", bits, 0);
  std::int32_t err = -1;
  const std::int32_t back = val_sint_shortstr(text, err);
  if (err != 0 || back != value) fail("round trip", value, back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t n = size > 255 ? 255 : size;
  ShortString s;
  s.len = static_cast<std::uint8_t>(n);
  std::memcpy(s.data, data, n);
  std::int32_t err = -1;
  const std::int32_t value = val_sint_shortstr(s, err);
  const Expected want = reference_val(s.data, n);
  if (err != want.err) fail("error position", err, want.err);
  if (value != want.value) fail("value", value, want.value);
  check_round_trip(data, size);
  return 0;
}
