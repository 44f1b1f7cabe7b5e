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
  TextAttr = static_cast<std::uint8_t>(ConsoleInfo.wAttributes & 0xFF);
  WindMinX = crt_detail::from_console(ConsoleInfo.srWindow.Left);
  WindMinY = crt_detail::from_console(ConsoleInfo.srWindow.Top);
  WindMaxX = crt_detail::from_console(ConsoleInfo.srWindow.Right);
  WindMaxY = crt_detail::from_console(ConsoleInfo.srWindow.Bottom);

  DoingNumChars = false;
  DoingNumCode = 0;

  AssignCrt(Output);
  Rewrite(Output);
  IOCheck();
  Output.Handle = crt_detail::console_out();

  // The handle goes in after the open, which re-initialises the record;
  // every later KeyPressed reads from it.
  AssignCrt(Input);
  Reset(Input);
  IOCheck();
  Input.Handle = platform::GetStdHandle(platform::kStdInputHandle);
}
