// The key reader: console input records turned into key codes.
#pragma once

#include <cstdint>

#include "platform/control_chars.h"

// The codes ReadKey hands out for the keys the line editor acts on: an
// ordinary key is its character, a special key kSpecialKey followed by its
// scan code.
inline constexpr std::uint8_t kSpecialKey = 0;
inline constexpr std::uint8_t kKeyBackspace = platform::ascii::kBackspace;
inline constexpr std::uint8_t kKeyEnter = platform::ascii::kCarriageReturn;
inline constexpr std::uint8_t kKeyCtrlS = 19;
inline constexpr std::uint8_t kKeyCtrlY = 25;
inline constexpr std::uint8_t kKeyCtrlZ = platform::ascii::kSub;
inline constexpr std::uint8_t kKeyEscape = platform::ascii::kEscape;
inline constexpr std::uint8_t kScanKeypadSlash = 53;
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;

// The key reader's state. Tests put it back with `Keyboard = {}`.
struct KeyboardState {
  std::uint8_t ScanCode = 0;   // the pending key's code; 0 when none is pending
  bool SpecialKey = false;     // the pending code is a scan code, after a 0
  bool DoingNumChars = false;  // an Alt+keypad composition is under way
  std::uint8_t DoingNumCode = 0;
  bool CheckEOF = false;  // a setting; nothing in the program changes it
};
extern KeyboardState Keyboard;
extern const std::uint8_t CtrlKeypadKeys[13];

bool KeyPressed();
// At the end of the console input, with no key pending, returns Ctrl+Z
// at once instead of waiting for a key that cannot come.
std::uint8_t ReadKey();
// True when no key is pending and none can come: the console input has
// ended (a redirected standard input read to its end) or cannot be read.
bool key_input_ended();
std::uint8_t RemapScanCode(std::uint8_t scan_code, std::uint8_t control_key_state);
