// The key reader: console input records turned into key codes.
#pragma once

#include <cstdint>

extern std::uint8_t ScanCode;
extern bool SpecialKey;
extern bool DoingNumChars;
extern std::uint8_t DoingNumCode;
extern bool CheckEOF;  // a setting; nothing in the program changes it
extern const std::uint8_t CtrlKeypadKeys[13];

bool KeyPressed();
// At the end of the console input, with no key pending, returns Ctrl+Z (26)
// at once instead of waiting for a key that cannot come.
std::uint8_t ReadKey();
// True when no key is pending and none can come: the console input has
// ended (a redirected standard input read to its end) or cannot be read.
bool key_input_ended();
std::uint8_t RemapScanCode(std::uint8_t scan_code, std::uint8_t control_key_state);

// Puts the key state back to its start values (for tests).
void reset_keyboard_state();
