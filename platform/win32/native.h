// The Windows API as the backend calls it, and the conversion between the
// 32-bit platform::Handle and the system's pointer-sized HANDLE.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

#include "platform/types.h"

namespace platform::win32 {

// A handle of a console process is a kernel handle or a pseudo handle:
// a small value that the system sign-extends from 32 bits, so that
// INVALID_HANDLE_VALUE (-1) is kInvalidHandle (0xFFFFFFFF). Going down,
// the upper 32 bits are dropped; going up, bit 31 is extended again.
inline HANDLE to_native(Handle h) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(static_cast<std::int32_t>(h)));
}

inline Handle from_native(HANDLE h) {
  return static_cast<Handle>(reinterpret_cast<std::uintptr_t>(h));
}

inline COORD to_native(Coord c) { return COORD{c.X, c.Y}; }
inline Coord from_native(COORD c) { return Coord{c.X, c.Y}; }

inline SMALL_RECT to_native(const SmallRect& r) {
  return SMALL_RECT{r.Left, r.Top, r.Right, r.Bottom};
}
inline SmallRect from_native(const SMALL_RECT& r) {
  return SmallRect{r.Left, r.Top, r.Right, r.Bottom};
}

// Whether h is a console handle (input or screen buffer).
inline bool is_console(HANDLE h) {
  DWORD mode = 0;
  return ::GetConsoleMode(h, &mode) != 0;
}

}  // namespace platform::win32
