// The console driver's initialisation, the last entry of the module table.
#include "console/crt.h"
#include "console/crt_cells.h"
#include "console/keyboard.h"
#include "platform/console_screen.h"
#include "platform/files.h"
#include "runtime/errors.h"

void InitCrt() {
  // A failed query leaves the record zero: the driver then starts from
  // attribute 0 and the window (1, 1)-(1, 1).
  platform::ScreenBufferInfo ConsoleInfo{};
  platform::GetConsoleScreenBufferInfo(crt_detail::console_out(), &ConsoleInfo);
  Crt.TextAttr = static_cast<std::uint8_t>(ConsoleInfo.wAttributes & 0xFF);
  Crt.WindMinX = crt_detail::from_console(ConsoleInfo.srWindow.Left);
  Crt.WindMinY = crt_detail::from_console(ConsoleInfo.srWindow.Top);
  Crt.WindMaxX = crt_detail::from_console(ConsoleInfo.srWindow.Right);
  Crt.WindMaxY = crt_detail::from_console(ConsoleInfo.srWindow.Bottom);

  Keyboard.DoingNumChars = false;
  Keyboard.DoingNumCode = 0;

  AssignCrt(Text.Output);
  Rewrite(Text.Output);
  IOCheck();
  Text.Output.Handle = crt_detail::console_out();

  // The handle goes in after the open, which re-initialises the record;
  // every later KeyPressed reads from it.
  AssignCrt(Text.Input);
  Reset(Text.Input);
  IOCheck();
  Text.Input.Handle = platform::GetStdHandle(platform::kStdInputHandle);
}
