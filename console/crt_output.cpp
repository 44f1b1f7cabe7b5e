// Character output at the write position: cells, control characters, wrap
// and scroll inside the active window, and the output stream's CrtWrite.
#include "console/crt.h"
#include "console/crt_cells.h"
#include "platform/console_screen.h"
#include "platform/control_chars.h"

using crt_detail::cell;
using crt_detail::console_out;
using crt_detail::to_console;

namespace {

using platform::ascii::kBackspace;
using platform::ascii::kBell;
using platform::ascii::kCarriageReturn;
using platform::ascii::kLineFeed;

bool is_control(std::uint8_t c) {
  return c == kBell || c == kBackspace || c == kLineFeed || c == kCarriageReturn;
}

void put_cell(std::uint8_t c) {
  const char ch = static_cast<char>(c);
  const std::uint16_t attr = Crt.TextAttr;
  std::uint32_t written = 0;
  platform::WriteConsoleOutputCharacterA(console_out(), &ch, 1, cell(Crt.CurrX, Crt.CurrY),
                                         &written);
  platform::WriteConsoleOutputAttribute(console_out(), &attr, 1, cell(Crt.CurrX, Crt.CurrY),
                                        &written);
  ++Crt.CurrX;
}

void wrap_and_scroll() {
  if (Crt.CurrX > Crt.WindMaxX) {
    Crt.CurrX = Crt.WindMinX;
    ++Crt.CurrY;
  }
  while (Crt.CurrY > Crt.WindMaxY) {
    RemoveLine(1);
    --Crt.CurrY;
  }
}

}  // namespace

void WriteChar(std::uint8_t c) {
  switch (c) {
    case kBell: break;
    case kBackspace:
      if (Crt.CurrX > Crt.WindMinX) --Crt.CurrX;
      break;
    case kLineFeed: ++Crt.CurrY; break;
    case kCarriageReturn: Crt.CurrX = Crt.WindMinX; break;
    default: put_cell(c); break;
  }
  wrap_and_scroll();
}

void WriteStr(const ShortString& s) {
  for (std::uint32_t i = 0; i < s.len; ++i) {
    put_cell(s.data[i]);
    wrap_and_scroll();
  }
}

void RemoveLine(std::uint32_t line) {
  const std::uint32_t row = Crt.WindMinY + line - 1;  // the line's row on the screen
  const platform::SmallRect scroll{to_console(Crt.WindMinX), to_console(row + 1),
                                   to_console(Crt.WindMaxX), to_console(Crt.WindMaxY)};
  const platform::SmallRect clip{to_console(Crt.WindMinX), to_console(row),
                                 to_console(Crt.WindMaxX), to_console(Crt.WindMaxY)};
  const platform::CharInfo fill{' ', Crt.TextAttr};
  platform::ScrollConsoleScreenBufferA(console_out(), &scroll, &clip, cell(Crt.WindMinX, row),
                                       &fill);
}

std::int16_t CrtWrite(TextRec& t) {
  // The texts are code page 866 bytes; the console shows them through that
  // page while the driver writes, whatever page it was set to.
  const std::uint32_t kept_code_page = platform::GetConsoleOutputCP();
  platform::SetConsoleOutputCP(kTextCodePage);
  GetScreenCursor(Crt.CurrX, Crt.CurrY);

  // A run holds at most 255 bytes, the buffer 256: a full run goes out
  // before the next byte joins it, so no byte is lost.
  ShortString run;
  for (std::int32_t i = 0; i < t.BufPos; ++i) {
    const std::uint8_t c = t.BufPtr[i];
    if (is_control(c) || run.len == 255) {
      WriteStr(run);
      run.len = 0;
    }
    if (is_control(c)) {
      WriteChar(c);
    } else {
      run.data[run.len++] = c;
    }
  }
  WriteStr(run);

  SetScreenCursor(Crt.CurrX, Crt.CurrY);
  platform::SetConsoleOutputCP(kept_code_page);
  t.BufPos = 0;
  return 0;
}
