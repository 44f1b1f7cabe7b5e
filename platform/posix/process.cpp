// The tick counter, the program's load address and the end of the process.
#include "platform/process.h"

#include <link.h>
#include <time.h>
#include <unistd.h>

#include "platform/posix/posix_console.h"
#include "platform/testing.h"

namespace platform {
namespace {

using posix::PosixConsole;

// The first object dl_iterate_phdr reports is the main program.
int take_first(struct dl_phdr_info* info, std::size_t, void* data) {
  *static_cast<std::uintptr_t*>(data) = static_cast<std::uintptr_t>(info->dlpi_addr);
  return 1;
}

}  // namespace

std::uint32_t GetTickCount() {
  PosixConsole& c = PosixConsole::instance();
  if (c.headless()) return c.headless_ticks();
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

std::uintptr_t GetModuleHandleA(const char* name) {
  if (name != nullptr) return 0;
  std::uintptr_t bias = 0;
  dl_iterate_phdr(take_first, &bias);
  return bias;
}

void ExitProcess(std::uint32_t exit_code) {
  PosixConsole& c = PosixConsole::instance();
  c.restore();
  if (c.headless()) throw testing::ProcessExit{exit_code};
  _exit(static_cast<int>(exit_code));
}

}  // namespace platform
