// The tick counter and the end of the process.
#include "platform/process.h"

#include <time.h>
#include <unistd.h>

#include "platform/posix/posix_console.h"

namespace platform {

std::uint32_t GetTickCount() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

// A terminal outlives the program: the report stays on it.
void HoldConsoleAtExit(bool) {}

void ExitProcess(std::uint32_t exit_code) {
  posix::PosixConsole::instance().restore();
  _exit(static_cast<int>(exit_code));
}

}  // namespace platform
