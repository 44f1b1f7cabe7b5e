// What an xterm sends for the keys the tests type (normal cursor-key mode).
#pragma once

namespace e2e::keys {

inline constexpr const char* kEnter = "\r";
inline constexpr const char* kBackspace = "\x7f";
inline constexpr const char* kEscape = "\x1b";
inline constexpr const char* kCtrlC = "\x03";
inline constexpr const char* kLeft = "\x1b[D";   // CUB
inline constexpr const char* kRight = "\x1b[C";  // CUF
inline constexpr const char* kHome = "\x1b[H";
inline constexpr const char* kEnd = "\x1b[F";
inline constexpr const char* kDelete = "\x1b[3~";

}  // namespace e2e::keys
