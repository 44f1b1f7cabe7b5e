// The tick counter, the image and the end of the process, which is the end
// of the program in the page: it shows that the drill has ended, with the
// exit code, and keeps the screen as it was left.
#include "platform/process.h"

#include <cstdlib>

#include "platform/web/page_calls.h"
#include "platform/web/web_console.h"

namespace platform {

std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(tabledrill_page_now()); }

// The code addresses of the report are offsets into the WebAssembly module,
// which is its own image.
std::uintptr_t GetModuleHandleA(const char*) { return 0; }

std::uintptr_t GetLinkedImageBase(std::uintptr_t) { return 0; }

// The page keeps the screen, report and all, after the end.
void HoldConsoleAtExit(bool) {}

void ExitProcess(std::uint32_t exit_code) {
  web::WebConsole::instance().present();
  tabledrill_page_exit(exit_code);
  std::exit(static_cast<int>(exit_code));
}

}  // namespace platform
