// Keys named by a Unicode code point or a kitty functional code (the kitty
// keyboard protocol, xterm's modifyOtherKeys), and the modifier state.
#include "platform/common/cp866.h"
#include "platform/control_chars.h"
#include "platform/terminal/keys/key_decoder.h"

namespace platform::terminal {
namespace {

// Lock bits do not count as Shift, Alt or Ctrl.
unsigned modifier_bits(int mods) {
  return mods >= 1 ? static_cast<unsigned>(mods - 1) & 0xFFu : 0u;
}

bool is_ascii_letter(char32_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// kitty keeps its functional keys in the private use area.
bool is_text_code(int code) {
  return code >= 32 && code != ascii::kDelete && code <= 0x10FFFF &&
         !(code >= 0xD800 && code <= 0xDFFF) && !(code >= 0xE000 && code <= 0xF8FF);
}

// The US key a character is typed with, seen through the Russian layout for
// a Cyrillic letter; 0 when there is none.
char32_t us_character(char32_t ch) {
  if (ch < 0x80) return ch;
  const keys::CyrillicKey* cyrillic = keys::find_cyrillic(ch);
  return cyrillic != nullptr ? static_cast<char32_t>(cyrillic->base) : 0;
}

char32_t upper_case(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
  if (const keys::CyrillicKey* cyrillic = keys::find_cyrillic(ch)) return cyrillic->upper;
  if (const keys::UsKey* us = keys::find_us_key(ch)) return static_cast<unsigned char>(us->shifted);
  return ch;
}

// Ctrl with a letter gives its control code, as do Ctrl+[ \ ]; Ctrl with any
// other key gives no character.
char32_t control_character(char32_t physical) {
  const char32_t us = us_character(physical);
  if (is_ascii_letter(us)) return upper_case(us) & 0x1F;
  if (us == '[') return 0x1B;
  if (us == '\\') return 0x1C;
  if (us == ']') return 0x1D;
  return 0;
}

char32_t character_of(int code, int shifted, int base, unsigned bits, int text) {
  if (text >= 32) return static_cast<char32_t>(text);
  const char32_t key = static_cast<char32_t>(code);
  if ((bits & keys::kModCtrl) != 0) return control_character(base >= 0 ? base : key);
  const bool letter = is_ascii_letter(key) || keys::find_cyrillic(key) != nullptr;
  const bool shift = (bits & keys::kModShift) != 0;
  const bool caps = letter && (bits & keys::kModCapsLock) != 0;
  if (shift == caps) return key;
  if (shift && shifted >= 0) return static_cast<char32_t>(shifted);
  return letter || shift ? upper_case(key) : key;
}

}  // namespace

void KeyDecoder::kitty_key(int code, int shifted, int base, int mods, int text, Event event) {
  if (modifier_key(code, mods, event)) return;
  if (const keys::KeyCode* functional = keys::find_number(keys::kKittyKeys, code)) {
    keys::KeyCode key = *functional;
    const bool ctrl = (modifier_bits(mods) & keys::kModCtrl) != 0;
    // A console gives 10 for Ctrl+Enter and 127 for Ctrl+Backspace.
    if (ctrl && code == ascii::kCarriageReturn) key.ch = ascii::kLineFeed;
    if (ctrl && code == ascii::kDelete) key.ch = ascii::kDelete;
    emit(key, event, modifier_state(mods) | prefix_state());
    return;
  }
  text_key(code, shifted, base, mods, text, event);
}

void KeyDecoder::text_key(int code, int shifted, int base, int mods, int text, Event event) {
  if (!is_text_code(code)) return;
  keys::KeyCode key;
  const char32_t us = us_character(static_cast<char32_t>(base >= 0 ? base : code));
  if (const keys::UsKey* physical = us != 0 ? keys::find_us_key(us) : nullptr) {
    key.vk = physical->vk;
    key.scan = physical->scan;
  }
  const char32_t ch = character_of(code, shifted, base, modifier_bits(mods), text);
  const int byte = ch == 0 ? 0 : unicode_to_cp866(ch);
  if (byte < 0) return;  // code page 866 has no such character
  key.ch = static_cast<std::uint8_t>(byte);
  emit(key, event, modifier_state(mods) | prefix_state());
}

// A report of a modifier key itself. Its mods already show the state after
// the event, so a left Alt release carries no Alt bit.
bool KeyDecoder::modifier_key(int code, int mods, Event event) {
  const keys::ModifierKey* modifier = keys::find_modifier(code);
  if (modifier == nullptr) return false;
  // Without event reports no release would follow, so nothing is held.
  if (event == Event::kRelease) held_ &= ~modifier->held;
  if (event == Event::kPress) held_ |= modifier->held;
  emit(modifier->key, event, modifier_state(mods));
  return true;
}

// Shift, Alt and Ctrl as left-hand keys unless only the right one is known
// to be held; AltGr as a console reports it, right Alt with left Ctrl.
std::uint32_t KeyDecoder::modifier_state(int mods) const {
  const unsigned bits = modifier_bits(mods);
  std::uint32_t state = 0;
  if ((bits & keys::kModShift) != 0) state |= kShiftPressed;
  if ((bits & keys::kModAlt) != 0) {
    const bool right = (held_ & (keys::kHeldRightAlt | keys::kHeldAltGr)) != 0 &&
                       (held_ & keys::kHeldLeftAlt) == 0;
    state |= right ? kRightAltPressed : kLeftAltPressed;
  }
  if ((bits & keys::kModCtrl) != 0) {
    const bool right = (held_ & keys::kHeldRightCtrl) != 0 && (held_ & keys::kHeldLeftCtrl) == 0;
    state |= right ? kRightCtrlPressed : kLeftCtrlPressed;
  }
  if ((held_ & keys::kHeldAltGr) != 0) state |= kRightAltPressed | kLeftCtrlPressed;
  if ((bits & keys::kModCapsLock) != 0) state |= kCapsLockOn;
  if ((bits & keys::kModNumLock) != 0) state |= kNumLockOn;
  return state;
}

}  // namespace platform::terminal
