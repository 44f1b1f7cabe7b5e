// Types shared by the operating-system calls: handles, cells and rectangles
// in the shape of the console API the subsystems are written against.
#pragma once

#include <cstdint>

namespace platform {

using Handle = std::uint32_t;

inline constexpr Handle kInvalidHandle = 0xFFFFFFFFu;

// Which standard handle GetStdHandle returns.
inline constexpr std::int32_t kStdInputHandle = -10;
inline constexpr std::int32_t kStdOutputHandle = -11;
inline constexpr std::int32_t kStdErrorHandle = -12;

// GetFileType results.
inline constexpr std::uint32_t kFileTypeUnknown = 0;
inline constexpr std::uint32_t kFileTypeDisk = 1;
inline constexpr std::uint32_t kFileTypeChar = 2;
inline constexpr std::uint32_t kFileTypePipe = 3;

// Code pages by their system numbers: DOS Cyrillic, the program's texts'
// own, and Windows Cyrillic, the ANSI code page of a Russian system.
inline constexpr std::uint32_t kCodePage866 = 866;
inline constexpr std::uint32_t kCodePage1251 = 1251;

// A 0-based cell of the screen buffer.
struct Coord {
  std::int16_t X;
  std::int16_t Y;
};

// Inclusive 0-based edges.
struct SmallRect {
  std::int16_t Left;
  std::int16_t Top;
  std::int16_t Right;
  std::int16_t Bottom;
};

struct ScreenBufferInfo {
  Coord dwSize;
  Coord dwCursorPosition;
  std::uint16_t wAttributes;
  SmallRect srWindow;
  Coord dwMaximumWindowSize;
};

struct CharInfo {
  std::uint8_t AsciiChar;
  std::uint16_t Attributes;
};

}  // namespace platform
