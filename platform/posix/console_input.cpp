// Console input records. The headless console serves what tests push; on a
// terminal the queue is filled by the key decoder from the key bytes.
#include "platform/console_input.h"

#include <time.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/posix/posix_console.h"

namespace platform {
namespace {

using posix::PosixConsole;

bool check_input(Handle h) {
  if (PosixConsole::instance().is_console_input(h)) return true;
  PosixConsole::instance().set_last_error(kErrorInvalidHandle);
  return false;
}

}  // namespace

bool GetNumberOfConsoleInputEvents(Handle h, std::uint32_t* count) {
  if (!check_input(h)) return false;
  PosixConsole::instance().pump_input(0);
  *count = static_cast<std::uint32_t>(PosixConsole::instance().input_records().size());
  return true;
}

// Never blocks: with nothing queued it reports 0 records read.
bool ReadConsoleInputA(Handle h, InputRecord* records, std::uint32_t count, std::uint32_t* read) {
  if (!check_input(h)) return false;
  PosixConsole& c = PosixConsole::instance();
  if (c.input_records().empty()) c.pump_input(0);
  std::uint32_t n = 0;
  while (n < count && c.input_records().pop(records[n])) ++n;
  if (read) *read = n;
  return true;
}

void Sleep(std::uint32_t milliseconds) {
  PosixConsole& c = PosixConsole::instance();
  c.flush();
  if (!c.input_records().empty() || c.pump_input(milliseconds)) return;
  struct timespec ts {
    static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L
  };
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
