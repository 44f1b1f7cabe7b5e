// The tick counter the test sets, and the end of the process as an
// exception the test catches.
#include "platform/process.h"

#include "platform/headless/headless_console.h"
#include "platform/headless/testing.h"

namespace platform {

std::uint32_t GetTickCount() { return headless::HeadlessConsole::instance().ticks(); }

void ExitProcess(std::uint32_t exit_code) { throw testing::ProcessExit{exit_code}; }

}  // namespace platform
