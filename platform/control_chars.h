// The control characters the program reads, writes and acts on, by their
// codes: the same in code page 866, in UTF-8 and on every terminal, so the
// console driver, the text streams and the backends share one set of names.
#pragma once

#include <cstdint>

namespace platform::ascii {

inline constexpr std::uint8_t kCtrlC = 3;  // a console's break key as a character
inline constexpr std::uint8_t kBell = 7;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kCan = 24;
inline constexpr std::uint8_t kSub = 26;  // Ctrl+Z: the end-of-file mark of a text
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kDelete = 127;  // what most terminals send for Backspace

}  // namespace platform::ascii
