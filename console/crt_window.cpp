// The active window and the text attribute: TextBackground, GotoXY, Window,
// ClrScr.
#include "console/crt.h"
#include "console/crt_cells.h"
#include "platform/console_screen.h"

using crt_detail::cell;
using crt_detail::console_out;

void TextBackground(std::uint8_t color) {
  // Bits 4 to 6 take the background, while the mask keeps the foreground and bit 7: attribute 0x07
  // with colour 3 becomes 0x37.
  Crt.TextAttr = static_cast<std::uint8_t>((Crt.TextAttr & 0x8F) | ((color * 16) & 0x70));
}

void GotoXY(TCrtCoord x, TCrtCoord y) { GotoXY32(x, y); }

// Coordinates count from 1 inside the window: in (30, 5)-(50, 11), (8, 4) lands on screen cell
// (37, 8). A position outside is ignored and the cursor stays.
void GotoXY32(std::uint32_t x, std::uint32_t y) {
  if (x == 0 || x > Crt.WindMaxX - Crt.WindMinX + 1) return;
  if (y == 0 || y > Crt.WindMaxY - Crt.WindMinY + 1) return;
  SetScreenCursor(Crt.WindMinX + x - 1, Crt.WindMinY + y - 1);
}

void Window(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) {
  Window32(x1, y1, x2, y2);
}

void Window32(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2) {
  // A rejected window leaves the old corners and cursor in force.
  if (x1 > x2 || x2 > GetScreenWidth()) return;
  if (y1 > y2 || y2 > GetScreenHeight()) return;
  if (x1 == 0 || y1 == 0) return;
  Crt.WindMinX = x1;
  Crt.WindMinY = y1;
  Crt.WindMaxX = x2;
  Crt.WindMaxY = y2;
  // Has to follow the stores above, because GotoXY32 works from the new corners.
  GotoXY32(1, 1);
}

void ClrScr() {
  const std::uint32_t width = Crt.WindMaxX - Crt.WindMinX + 1;
  // Goes row by row, since the window may be narrower than the screen.
  for (std::uint32_t y = Crt.WindMinY; y <= Crt.WindMaxY; ++y) {
    std::uint32_t written = 0;
    platform::FillConsoleOutputAttribute(console_out(), Crt.TextAttr, width, cell(Crt.WindMinX, y),
                                         &written);
    platform::FillConsoleOutputCharacterA(console_out(), ' ', width, cell(Crt.WindMinX, y),
                                          &written);
  }
  GotoXY32(1, 1);
}
