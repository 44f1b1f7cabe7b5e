// Length-prefixed strings of at most 255 bytes.
#pragma once

#include <cstdint>
#include <string_view>

struct ShortString {
  std::uint8_t len = 0;
  std::uint8_t data[255] = {};

  std::string_view view() const { return {reinterpret_cast<const char*>(data), len}; }
};

// Builds a ShortString from bytes; longer input is cut after 255 bytes.
constexpr ShortString make_shortstring(std::string_view bytes) {
  ShortString s;
  s.len = static_cast<std::uint8_t>(bytes.size() > 255 ? 255 : bytes.size());
  for (std::uint8_t i = 0; i < s.len; ++i) s.data[i] = static_cast<std::uint8_t>(bytes[i]);
  return s;
}
