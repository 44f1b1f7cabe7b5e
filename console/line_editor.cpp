// The line editor: fills a console input stream's buffer with one edited
// line, echoed at the cursor inside the active window.
#include "console/line_editor.h"

#include <cstddef>
#include <cstdint>

#include "console/crt.h"
#include "console/keyboard.h"
#include "platform/console_input.h"
#include "platform/console_screen.h"
#include "platform/control_chars.h"
#include "platform/files.h"
#include "streams/textrec.h"

namespace {

using platform::ascii::kBackspace;
using platform::ascii::kCarriageReturn;
using platform::ascii::kLineFeed;
constexpr std::uint8_t kBlank = 32;
constexpr std::uint8_t kEofMark = kKeyCtrlZ;
constexpr std::uint8_t kSlash = 47;

// Bytes kept free behind the longest line for its CR LF.
constexpr std::int32_t kLineEndRoom = 2;

// A key's action; true when it finishes the line.
using KeyAction = bool (*)(TextRec& t);

struct KeyBinding {
  std::uint8_t code;
  KeyAction action;
};

void echo_at_pos(TextRec& t) {
  WriteChar(t.BufPtr[t.BufPos]);
  ++t.BufPos;
}

// Removes the last character, but only from the end of the line: the editor
// overwrites and never deletes inside it.
void BackSpace(TextRec& t) {
  if (t.BufPos == 0 || t.BufPos != t.BufEnd) return;
  WriteChar(kBackspace);
  WriteChar(kBlank);
  WriteChar(kBackspace);
  --t.BufPos;
  --t.BufEnd;
}

bool store_char(TextRec& t, std::uint8_t c) {
  if (t.BufPos < t.BufSize - kLineEndRoom) {
    t.BufPtr[t.BufPos] = c;
    ++t.BufPos;
    WriteChar(c);
  }
  return false;
}

bool backspace_key(TextRec& t) {
  BackSpace(t);
  return false;
}

bool enter(TextRec& t) {
  WriteChar(kCarriageReturn);
  WriteChar(kLineFeed);
  t.BufPtr[t.BufEnd] = kCarriageReturn;
  t.BufPtr[t.BufEnd + 1] = kLineFeed;
  t.BufEnd += 2;
  return true;
}

bool clear_line(TextRec& t) {
  while (t.BufPos < t.BufEnd) echo_at_pos(t);
  while (t.BufPos > 0 && t.BufPos == t.BufEnd) BackSpace(t);
  return false;
}

bool end_of_file(TextRec& t) {
  if (!Keyboard.CheckEOF) return false;
  t.BufPtr[t.BufEnd] = kEofMark;
  t.BufEnd += 1;
  return true;
}

bool home(TextRec& t) {
  while (t.BufPos > 0) {
    --t.BufPos;
    WriteChar(kBackspace);
  }
  return false;
}

bool left(TextRec& t) {
  if (t.BufPos > 0) {
    --t.BufPos;
    WriteChar(kBackspace);
  }
  return false;
}

bool right(TextRec& t) {
  if (t.BufPos < t.BufEnd) echo_at_pos(t);
  return false;
}

bool end(TextRec& t) {
  while (t.BufPos < t.BufEnd) echo_at_pos(t);
  return false;
}

bool keypad_slash(TextRec& t) { return store_char(t, kSlash); }

bool nothing(TextRec&) { return false; }

bool special_key(TextRec& t);

constexpr KeyBinding kFirstKeys[] = {
    {kSpecialKey, special_key}, {kKeyBackspace, backspace_key}, {kKeyCtrlS, backspace_key},
    {kKeyEnter, enter},         {kKeyCtrlY, clear_line},        {kKeyEscape, clear_line},
    {kKeyCtrlZ, end_of_file},
};

constexpr KeyBinding kSpecialCodes[] = {
    {kScanHome, home},
    {kScanLeft, left},
    {kScanRight, right},
    {kScanEnd, end},
    {kScanKeypadSlash, keypad_slash},
};

template <std::size_t N>
KeyAction find_action(const KeyBinding (&table)[N], std::uint8_t code, KeyAction otherwise) {
  for (const KeyBinding& binding : table) {
    if (binding.code == code) return binding.action;
  }
  return otherwise;
}

bool special_key(TextRec& t) { return find_action(kSpecialCodes, ReadKey(), nothing)(t); }

// A console input that could not be read (not merely read to its end) fails
// the read as a failing read of a file does: its error becomes the I/O result.
void note_input_failure() {
  const std::uint32_t error = platform::GetLastError();
  if (error == platform::kErrorHandleEof) return;
  Text.Errno = error;
  Errno2InOutRes();
}

// The line typed so far is handed over as it stands, without a line end;
// the next call then hands over an empty buffer, the end of the input.
bool take_key(TextRec& t) {
  if (!KeyPressed() && key_input_ended()) {
    note_input_failure();
    return true;
  }
  const std::uint8_t code = ReadKey();
  const KeyAction action = find_action(kFirstKeys, code, nullptr);
  return action != nullptr ? action(t) : store_char(t, code);
}

}  // namespace

std::int16_t CrtRead(TextRec& t) {
  // The echo shows the program's own code page, whatever the console had.
  const std::uint32_t noted_code_page = platform::GetConsoleOutputCP();
  platform::SetConsoleOutputCP(kTextCodePage);
  GetScreenCursor(Crt.CurrX, Crt.CurrY);
  t.BufPos = 0;
  t.BufEnd = 0;
  bool finished = false;
  while (!finished) {
    if (t.BufPos > t.BufEnd) t.BufEnd = t.BufPos;
    SetScreenCursor(Crt.CurrX, Crt.CurrY);
    finished = take_key(t);
  }
  platform::SetConsoleOutputCP(noted_code_page);
  t.BufPos = 0;
  SetScreenCursor(Crt.CurrX, Crt.CurrY);
  return 0;
}

std::int16_t CrtReturn(TextRec&) { return 0; }
