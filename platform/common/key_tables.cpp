#include "platform/common/key_tables.h"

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

const UsKey* find_us_key(char32_t ch) {
  for (const UsKey& entry : kUsKeys) {
    if (static_cast<char32_t>(entry.base) == ch || static_cast<char32_t>(entry.shifted) == ch) {
      return &entry;
    }
  }
  return nullptr;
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
