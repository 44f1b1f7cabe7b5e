// Console input records from the console's input buffer, or from the bytes
// of a redirected standard input.
#include "platform/console_input.h"

#include <algorithm>

#include "platform/common/cp866.h"
#include "platform/win32/native.h"
#include "platform/win32/redirected_input.h"

namespace platform {

using win32::to_native;

namespace {

win32::RedirectedInput redirected;

constexpr std::uint32_t kLongestInputWaitMs = 1000;

// The standard input handle when it is no console: its bytes become keys.
bool is_redirected_input(Handle h) {
  HANDLE native = to_native(h);
  return native == ::GetStdHandle(STD_INPUT_HANDLE) && !win32::is_console(native);
}

// A console never ends; a redirected input does, once read to its end.
bool input_ended() {
  if (!redirected.ended()) return false;
  ::SetLastError(kErrorHandleEof);
  return true;
}

// A key's character in code page 866, whatever the console's input code
// page: the texts and the line editor work in 866, and a console left at
// its default (437 and the like) has no Cyrillic to give. A character 866
// lacks is a question mark, as the system gives it in its own pages.
constexpr std::uint8_t kNoSuchCharacter = '?';

std::uint8_t cp866_of(WCHAR ch) {
  const int byte = unicode_to_cp866(static_cast<char32_t>(ch));
  return byte < 0 ? kNoSuchCharacter : static_cast<std::uint8_t>(byte);
}

InputRecord from_native(const INPUT_RECORD& native) {
  InputRecord record{};
  record.EventType = native.EventType;
  if (native.EventType != KEY_EVENT) return record;
  const KEY_EVENT_RECORD& key = native.Event.KeyEvent;
  record.KeyEvent.bKeyDown = key.bKeyDown;
  record.KeyEvent.wRepeatCount = key.wRepeatCount;
  record.KeyEvent.wVirtualKeyCode = key.wVirtualKeyCode;
  record.KeyEvent.wVirtualScanCode = key.wVirtualScanCode;
  record.KeyEvent.AsciiChar = cp866_of(key.uChar.UnicodeChar);
  record.KeyEvent.dwControlKeyState = key.dwControlKeyState;
  return record;
}

}  // namespace

bool GetNumberOfConsoleInputEvents(Handle h, std::uint32_t* count) {
  if (is_redirected_input(h)) {
    *count = redirected.queued(h);
    return *count != 0 || !input_ended();
  }
  DWORD native_count = 0;
  if (!::GetNumberOfConsoleInputEvents(to_native(h), &native_count)) return false;
  *count = native_count;
  return true;
}

bool ReadConsoleInputA(Handle h, InputRecord* records, std::uint32_t count, std::uint32_t* read) {
  if (read != nullptr) *read = 0;
  if (is_redirected_input(h)) {
    redirected.queued(h);
    const std::uint32_t n = redirected.take(records, count);
    if (read != nullptr) *read = n;
    return n != 0 || !input_ended();
  }
  // The system's call would wait for a record: asked only for what is there.
  DWORD queued = 0;
  if (!::GetNumberOfConsoleInputEvents(to_native(h), &queued)) return false;
  if (queued == 0 || count == 0) return true;
  constexpr std::uint32_t kChunk = 16;
  INPUT_RECORD native[kChunk];
  DWORD got = 0;
  const DWORD asked = std::min({count, kChunk, static_cast<std::uint32_t>(queued)});
  if (!::ReadConsoleInputW(to_native(h), native, asked, &got)) return false;
  for (DWORD i = 0; i < got; ++i) records[i] = from_native(native[i]);
  if (read != nullptr) *read = got;
  return true;
}

// The console's input handle is signalled while records are queued, and
// the key reader takes every queued record before it sleeps: the wait ends
// with the next input, and until then the program takes no processor time.
// The wait is still bounded, so that a console whose handle were never
// signalled would still be read, if slowly.
void Sleep(std::uint32_t milliseconds) {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (win32::is_console(input)) {
    ::WaitForSingleObject(input, std::max(milliseconds, kLongestInputWaitMs));
  } else {
    ::Sleep(milliseconds);
  }
}

}  // namespace platform
