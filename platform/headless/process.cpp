// The tick counter the test sets, and the end of the process as an
// exception the test catches, with what the exit path asked of the console.
#include "platform/process.h"

#include "platform/headless/headless_console.h"
#include "platform/headless/testing.h"

namespace platform {

std::uint32_t GetTickCount() { return headless::HeadlessConsole::instance().ticks(); }

void HoldConsoleAtExit(bool report_written) {
  headless::HeadlessConsole::instance().hold_at_exit(report_written);
}

void ExitProcess(std::uint32_t exit_code) {
  throw testing::ProcessExit{exit_code, headless::HeadlessConsole::instance().held_at_exit()};
}

}  // namespace platform
