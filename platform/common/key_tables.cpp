#include "platform/common/key_tables.h"

#include <array>
#include <cstddef>

namespace platform::keys {

const KeyCode* find_final(std::span<const FinalKey> table, char final) {
  for (const FinalKey& entry : table) {
    if (entry.final == final) return &entry.key;
  }
  return nullptr;
}

const KeyCode* find_number(std::span<const NumberKey> table, int number) {
  for (const NumberKey& entry : table) {
    if (entry.number == number) return &entry.key;
  }
  return nullptr;
}

const ModifierKey* find_modifier(int code) {
  for (const ModifierKey& entry : kKittyModifierKeys) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

namespace {

// Every character of the US layout is ASCII: a lookup by the character, made
// once from kUsKeys (the first entry with the character wins), so that each
// byte of the key stream costs one load, not a walk through the table.
constexpr std::size_t kAscii = 128;
constexpr std::uint8_t kNoUsKey = 0xFF;

constexpr std::array<std::uint8_t, kAscii> us_key_index() {
  std::array<std::uint8_t, kAscii> index{};
  index.fill(kNoUsKey);
  for (std::size_t i = 0; i < std::size(kUsKeys); ++i) {
    for (const char ch : {kUsKeys[i].base, kUsKeys[i].shifted}) {
      const auto at = static_cast<std::uint8_t>(ch);
      if (at < kAscii && index[at] == kNoUsKey) index[at] = static_cast<std::uint8_t>(i);
    }
  }
  return index;
}

constexpr std::array<std::uint8_t, kAscii> kUsKeyIndex = us_key_index();
static_assert(std::size(kUsKeys) < kNoUsKey);

}  // namespace

const UsKey* find_us_key(char32_t ch) {
  if (ch >= kAscii || kUsKeyIndex[ch] == kNoUsKey) return nullptr;
  return &kUsKeys[kUsKeyIndex[ch]];
}

const CyrillicKey* find_cyrillic(char32_t ch) {
  for (const CyrillicKey& entry : kRussianKeys) {
    if (entry.lower == ch || entry.upper == ch) return &entry;
  }
  return nullptr;
}

KeyCode ascii_key(std::uint8_t ch) {
  const UsKey* key = find_us_key(ch);
  if (key == nullptr) return KeyCode{0, 0, ch, 0};
  const bool shifted = key->base != key->shifted && static_cast<std::uint8_t>(key->shifted) == ch;
  return KeyCode{key->vk, key->scan, ch, shifted ? kShiftPressed : 0u};
}

}  // namespace platform::keys
