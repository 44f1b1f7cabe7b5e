// Console input records: the calls the console driver's keyboard side makes.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

inline constexpr std::uint16_t kKeyEvent = 1;

// dwControlKeyState bits.
inline constexpr std::uint32_t kRightAltPressed = 0x0001;
inline constexpr std::uint32_t kLeftAltPressed = 0x0002;
inline constexpr std::uint32_t kRightCtrlPressed = 0x0004;
inline constexpr std::uint32_t kLeftCtrlPressed = 0x0008;
inline constexpr std::uint32_t kShiftPressed = 0x0010;
inline constexpr std::uint32_t kNumLockOn = 0x0020;
inline constexpr std::uint32_t kScrollLockOn = 0x0040;
inline constexpr std::uint32_t kCapsLockOn = 0x0080;
inline constexpr std::uint32_t kEnhancedKey = 0x0100;

struct KeyEventRecord {
  std::int32_t bKeyDown;
  std::uint16_t wRepeatCount;
  std::uint16_t wVirtualKeyCode;
  std::uint16_t wVirtualScanCode;
  std::uint8_t AsciiChar;  // in the console's input code page (866); 0 when none
  std::uint32_t dwControlKeyState;
};

struct InputRecord {
  std::uint16_t EventType;
  KeyEventRecord KeyEvent;
};

// GetLastError after a console input call on an input that has ended
// (standard input redirected from a file or pipe and read to its end) with
// no record left queued.
inline constexpr std::uint32_t kErrorHandleEof = 38;

// Fails with kErrorHandleEof (and *count 0) once the input has ended and
// every record has been taken; with the read's own error instead when the
// input ended because it could not be read.
bool GetNumberOfConsoleInputEvents(Handle h, std::uint32_t* count);
// Never waits: with nothing queued it reports 0 records read, or fails with
// kErrorHandleEof once the input has ended.
bool ReadConsoleInputA(Handle h, InputRecord* records, std::uint32_t count, std::uint32_t* read);
// Returns early when console input arrives.
void Sleep(std::uint32_t milliseconds);

}  // namespace platform
