// The console screen buffer: each call goes straight to the console API.
#include "platform/console_screen.h"

#include "platform/win32/native.h"

namespace platform {

using win32::from_native;
using win32::to_native;

namespace {

// The out count is optional for the caller, not for the system.
bool report_count(BOOL ok, DWORD done, std::uint32_t* written) {
  // Each caller starts done at 0, so a call that fails before counting anything reports 0; unlike
  // ReadFile and WriteFile, a failure does not force the count to 0.
  if (written != nullptr) *written = done;
  return ok != 0;
}

}  // namespace

// On failure info keeps its old contents, so the caller must test the result before using any
// field.
bool GetConsoleScreenBufferInfo(Handle h, ScreenBufferInfo* info) {
  CONSOLE_SCREEN_BUFFER_INFO native{};
  if (!::GetConsoleScreenBufferInfo(to_native(h), &native)) return false;
  info->dwSize = from_native(native.dwSize);
  info->dwCursorPosition = from_native(native.dwCursorPosition);
  info->wAttributes = native.wAttributes;
  info->srWindow = from_native(native.srWindow);
  info->dwMaximumWindowSize = from_native(native.dwMaximumWindowSize);
  return true;
}

bool SetConsoleCursorPosition(Handle h, Coord pos) {
  return ::SetConsoleCursorPosition(to_native(h), to_native(pos)) != 0;
}

// The run goes on into the next row at the end of a line: in a buffer 80 columns wide, a count of
// 100 from column 0 of row 5 covers that row and the first 20 cells of row 6.
bool FillConsoleOutputAttribute(Handle h, std::uint16_t attr, std::uint32_t count, Coord first,
                                std::uint32_t* written) {
  DWORD done = 0;
  const BOOL ok = ::FillConsoleOutputAttribute(to_native(h), attr, count, to_native(first), &done);
  return report_count(ok, done, written);
}

bool FillConsoleOutputCharacterA(Handle h, char ch, std::uint32_t count, Coord first,
                                 std::uint32_t* written) {
  DWORD done = 0;
  const BOOL ok = ::FillConsoleOutputCharacterA(to_native(h), ch, count, to_native(first), &done);
  return report_count(ok, done, written);
}

// The length comes from count alone: chars must hold that many bytes, and no terminator is looked
// for.
bool WriteConsoleOutputCharacterA(Handle h, const char* chars, std::uint32_t count, Coord first,
                                  std::uint32_t* written) {
  DWORD done = 0;
  const BOOL ok =
      ::WriteConsoleOutputCharacterA(to_native(h), chars, count, to_native(first), &done);
  return report_count(ok, done, written);
}

bool WriteConsoleOutputAttribute(Handle h, const std::uint16_t* attrs, std::uint32_t count,
                                 Coord first, std::uint32_t* written) {
  DWORD done = 0;
  const BOOL ok =
      ::WriteConsoleOutputAttribute(to_native(h), attrs, count, to_native(first), &done);
  return report_count(ok, done, written);
}

// scroll and fill must point to valid objects, as both are read unconditionally; only clip may be
// null, meaning no clipping.
bool ScrollConsoleScreenBufferA(Handle h, const SmallRect* scroll, const SmallRect* clip,
                                Coord dest, const CharInfo* fill) {
  const SMALL_RECT native_scroll = to_native(*scroll);
  SMALL_RECT native_clip{};
  if (clip != nullptr) native_clip = to_native(*clip);
  CHAR_INFO native_fill{};
  // Char is a union, and the A form of the call reads its AsciiChar member; the zero
  // initialisation above clears the byte this store does not reach.
  native_fill.Char.AsciiChar = static_cast<CHAR>(fill->AsciiChar);
  native_fill.Attributes = fill->Attributes;
  // A null clip has to reach the system as null: the rectangle's edges are inclusive, so the
  // zeroed native_clip would confine the scroll to the single cell at 0,0.
  return ::ScrollConsoleScreenBufferA(to_native(h), &native_scroll,
                                      clip != nullptr ? &native_clip : nullptr, to_native(dest),
                                      &native_fill) != 0;
}

// The leading :: is essential: without it the name would find this wrapper first and the call
// would recurse without end.
std::uint32_t GetConsoleOutputCP() { return ::GetConsoleOutputCP(); }

bool SetConsoleOutputCP(std::uint32_t code_page) { return ::SetConsoleOutputCP(code_page) != 0; }

std::uint32_t GetACP() { return ::GetACP(); }

}  // namespace platform
