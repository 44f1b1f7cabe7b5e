// Queries and moves of the console's screen buffer and cursor.
#include "console/crt.h"
#include "console/crt_cells.h"
#include "platform/console_screen.h"

using crt_detail::cell;
using crt_detail::console_out;
using crt_detail::from_console;

namespace {

bool query_screen(platform::ScreenBufferInfo& info) {
  info = {};
  return platform::GetConsoleScreenBufferInfo(console_out(), &info);
}

}  // namespace

std::uint32_t GetScreenWidth() {
  platform::ScreenBufferInfo info;
  if (!query_screen(info)) return 80;
  return static_cast<std::uint32_t>(info.dwSize.X);
}

std::uint32_t GetScreenHeight() {
  platform::ScreenBufferInfo info;
  if (!query_screen(info)) return 25;
  return static_cast<std::uint32_t>(info.dwSize.Y);
}

void GetScreenCursor(std::uint32_t& x, std::uint32_t& y) {
  // A failed query leaves the record zero, which gives (1, 1).
  platform::ScreenBufferInfo info;
  query_screen(info);
  x = from_console(info.dwCursorPosition.X);
  y = from_console(info.dwCursorPosition.Y);
}

void SetScreenCursor(std::uint32_t x, std::uint32_t y) {
  platform::SetConsoleCursorPosition(console_out(), cell(x, y));
}
