// Holding the console's window open after a run-time error report: a
// program started by a double click has a console of its own, which the
// system closes the moment the program ends.
#include "platform/common/console_at_exit.h"

#include "platform/process.h"
#include "platform/win32/native.h"

namespace platform {

namespace {

constexpr wchar_t kPressAKey[] = L"Нажмите любую клавишу, чтобы закрыть окно.";

// Keys that are held with others rather than pressed alone.
constexpr WORD kModifierKeys[] = {VK_SHIFT, VK_CONTROL, VK_MENU,   VK_CAPITAL,
                                  VK_NUMLOCK, VK_SCROLL, VK_LWIN, VK_RWIN};

bool is_key_press(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
  for (WORD key : kModifierKeys) {
    if (record.Event.KeyEvent.wVirtualKeyCode == key) return false;
  }
  return true;
}

// Keys typed before the report are not the answer to it. Ctrl+C is taken
// as a key like any other, so that the exit code stays the error's.
void wait_for_key(HANDLE input) {
  DWORD mode = 0;
  const bool has_mode = ::GetConsoleMode(input, &mode) != 0;
  if (has_mode) ::SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT));
  ::FlushConsoleInputBuffer(input);
  INPUT_RECORD record{};
  DWORD taken = 0;
  while (::ReadConsoleInputW(input, &record, 1, &taken) && taken == 1 && !is_key_press(record)) {
  }
  if (has_mode) ::SetConsoleMode(input, mode);
}

}  // namespace

void HoldConsoleAtExit(bool report_written) {
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD processes[2] = {};
  ConsoleAtExit console;
  console.report_written = report_written;
  console.console_processes = ::GetConsoleProcessList(processes, 2);
  console.output_is_console = win32::is_console(output);
  console.input_is_console = win32::is_console(input);
  if (!waits_for_key_at_exit(console)) return;
  DWORD written = 0;
  ::WriteConsoleW(output, kPressAKey, static_cast<DWORD>(sizeof kPressAKey / sizeof *kPressAKey - 1),
                  &written, nullptr);
  wait_for_key(input);
}

}  // namespace platform
