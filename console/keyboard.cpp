// The key reader: takes console input records one at a time from the handle
// of Input and turns them into key codes, with the Alt+keypad composition.
#include "console/keyboard.h"

#include <cstdint>

#include "platform/console_input.h"
#include "platform/control_chars.h"
#include "streams/textrec.h"

KeyboardState Keyboard;

namespace {

using platform::KeyEventRecord;

constexpr std::uint16_t kVkShift = 16;
constexpr std::uint16_t kVkControl = 17;
constexpr std::uint16_t kVkAlt = 18;
constexpr std::uint16_t kVkCapsLock = 20;
constexpr std::uint16_t kVkNumLock = 144;
constexpr std::uint16_t kVkScrollLock = 145;

constexpr std::uint16_t kModifierKeys[] = {kVkShift,    kVkControl, kVkAlt,
                                           kVkCapsLock, kVkNumLock, kVkScrollLock};

constexpr std::uint32_t kEitherAlt = platform::kRightAltPressed | platform::kLeftAltPressed;
using platform::ascii::kTab;
constexpr std::uint8_t kShiftTabCode = 15;

struct KeypadDigit {
  std::uint16_t scan_code;
  std::uint8_t digit;
};

// Compared with the full scan code, Num Lock and the enhanced bit aside, so
// the separate cursor block counts as the same digits.
constexpr KeypadDigit kKeypadDigits[] = {
    {71, 7}, {72, 8}, {73, 9}, {75, 4}, {76, 5}, {77, 6}, {79, 1}, {80, 2}, {81, 3}, {82, 0},
};

bool is_modifier_key(std::uint16_t virtual_key) {
  for (std::uint16_t key : kModifierKeys) {
    if (key == virtual_key) return true;
  }
  return false;
}

// Adds the key's digit to the composition; false when it is no keypad digit.
bool compose_digit(std::uint16_t scan_code) {
  for (const KeypadDigit& entry : kKeypadDigits) {
    if (entry.scan_code == scan_code) {
      Keyboard.DoingNumChars = true;
      Keyboard.DoingNumCode = static_cast<std::uint8_t>(Keyboard.DoingNumCode * 10 + entry.digit);
      return true;
    }
  }
  return false;
}

// Keys the line editor acts on, by the character a console gives them.
// Some consoles (Wine's) report Escape, and may report others of these,
// with no character: the virtual-key code then tells which key it was.
enum class WithCtrl : std::uint8_t { kEither, kHeld, kNotHeld };

struct CharacterlessKey {
  std::uint16_t virtual_key;
  WithCtrl ctrl;
  std::uint8_t character;
};

constexpr std::uint32_t kEitherCtrl = platform::kRightCtrlPressed | platform::kLeftCtrlPressed;

// With Ctrl, Enter and Backspace make other characters (10, 127): such a
// press that comes without its character goes by its scan code.
constexpr CharacterlessKey kCharacterlessKeys[] = {
    {27, WithCtrl::kEither, kKeyEscape},   {8, WithCtrl::kNotHeld, kKeyBackspace},
    {13, WithCtrl::kNotHeld, kKeyEnter},   {'S', WithCtrl::kHeld, kKeyCtrlS},
    {'Y', WithCtrl::kHeld, kKeyCtrlY},     {'Z', WithCtrl::kHeld, kKeyCtrlZ},
};

bool ctrl_matches(WithCtrl wanted, bool held) {
  return wanted == WithCtrl::kEither || (wanted == WithCtrl::kHeld) == held;
}

// The character of a press that came without one; 0 when it has none.
std::uint8_t character_of(const KeyEventRecord& key) {
  if (key.AsciiChar != 0) return key.AsciiChar;
  // An enhanced key or one with the left Alt key stays special as it is.
  if (key.dwControlKeyState & (platform::kEnhancedKey | platform::kLeftAltPressed)) return 0;
  const bool ctrl = (key.dwControlKeyState & kEitherCtrl) != 0;
  for (const CharacterlessKey& entry : kCharacterlessKeys) {
    if (entry.virtual_key == key.wVirtualKeyCode && ctrl_matches(entry.ctrl, ctrl)) {
      return entry.character;
    }
  }
  return 0;
}

void classify_press(const KeyEventRecord& pressed) {
  KeyEventRecord key = pressed;
  key.AsciiChar = character_of(pressed);
  const std::uint32_t state = key.dwControlKeyState;
  if (key.AsciiChar == 0 || (state & (platform::kEnhancedKey | platform::kLeftAltPressed))) {
    Keyboard.SpecialKey = true;  // RemapScanCode clears it again for Enter
    Keyboard.ScanCode = RemapScanCode(static_cast<std::uint8_t>(key.wVirtualScanCode),
                                      static_cast<std::uint8_t>(state));
  } else if (key.AsciiChar == kTab && (state & platform::kShiftPressed)) {
    Keyboard.SpecialKey = true;
    Keyboard.ScanCode = kShiftTabCode;
  } else {
    Keyboard.SpecialKey = false;
    Keyboard.ScanCode = key.AsciiChar;
  }
}

// True when the press made a key. A special key whose code works out to 0
// could not be told apart from "no key pending" and would swallow the next
// key as its code, so it is dropped like a modifier.
bool take_press(const KeyEventRecord& key) {
  if (is_modifier_key(key.wVirtualKeyCode)) return false;
  classify_press(key);
  if ((key.dwControlKeyState & kEitherAlt) && compose_digit(key.wVirtualScanCode)) {
    Keyboard.SpecialKey = false;
    Keyboard.ScanCode = 0;
    return false;
  }
  if (Keyboard.ScanCode == 0) {
    Keyboard.SpecialKey = false;
    return false;
  }
  return true;
}

bool take_release(const KeyEventRecord& key) {
  if (key.wVirtualKeyCode != kVkAlt || !Keyboard.DoingNumChars || Keyboard.DoingNumCode == 0)
    return false;
  Keyboard.ScanCode = Keyboard.DoingNumCode;
  Keyboard.DoingNumChars = false;
  Keyboard.DoingNumCode = 0;
  return true;
}

std::uint32_t queued_records() {
  std::uint32_t count = 0;
  platform::GetNumberOfConsoleInputEvents(Text.Input.Handle, &count);
  return count;
}

}  // namespace

bool KeyPressed() {
  if (Keyboard.ScanCode != 0) return true;
  for (std::uint32_t count = queued_records(); count != 0; count = queued_records()) {
    platform::InputRecord record{};
    std::uint32_t taken = 0;
    // A failing read counts as an empty queue, so a broken input never spins.
    if (!platform::ReadConsoleInputA(Text.Input.Handle, &record, 1, &taken) || taken == 0) break;
    if (record.EventType != platform::kKeyEvent) continue;
    const bool found =
        record.KeyEvent.bKeyDown != 0 ? take_press(record.KeyEvent) : take_release(record.KeyEvent);
    if (found) return true;
  }
  return false;
}

// Any failure counts: an input that cannot be read never brings a key.
bool key_input_ended() {
  if (Keyboard.ScanCode != 0) return false;
  std::uint32_t count = 0;
  return !platform::GetNumberOfConsoleInputEvents(Text.Input.Handle, &count);
}

std::uint8_t ReadKey() {
  while (!KeyPressed()) {
    if (key_input_ended()) return kKeyCtrlZ;
    // The one call where the key reader gives the screen its turn and blocks:
    // on a terminal the backend draws everything written so far, then waits
    // until input comes (a key, a resize, a signal), whatever the 1 ms; the
    // Windows console waits on the input handle. No other console call here
    // draws or waits.
    platform::Sleep(1);
  }
  if (Keyboard.SpecialKey) {
    Keyboard.SpecialKey = false;
    return 0;
  }
  const std::uint8_t key = Keyboard.ScanCode;
  Keyboard.ScanCode = 0;
  return key;
}
