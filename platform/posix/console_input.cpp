// Console input records. On a terminal the queue is filled by the key
// decoder from the key bytes; a redirected standard input gives one key per
// byte.
#include "platform/console_input.h"

#include <time.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/posix/key_input.h"
#include "platform/posix/posix_console.h"

namespace platform {
namespace {

using posix::InputSource;
using posix::PosixConsole;

// Fills the queue from the handle's source; false (with the last error set)
// when h is no console input or its input has ended with nothing queued.
bool pump(Handle h, std::uint32_t wait_ms) {
  PosixConsole& c = PosixConsole::instance();
  const InputSource source = c.input_source(h);
  if (source == InputSource::kNone) {
    c.set_last_error(kErrorInvalidHandle);
    return false;
  }
  if (c.input_records().empty()) posix::pump_input(c, source, wait_ms);
  if (c.input_records().empty() && c.input_ended()) {
    c.set_last_error(kErrorHandleEof);
    return false;
  }
  return true;
}

}  // namespace

bool GetNumberOfConsoleInputEvents(Handle h, std::uint32_t* count) {
  *count = 0;
  if (!pump(h, 0)) return false;
  *count = static_cast<std::uint32_t>(PosixConsole::instance().input_records().size());
  return true;
}

bool ReadConsoleInputA(Handle h, InputRecord* records, std::uint32_t count, std::uint32_t* read) {
  if (read) *read = 0;
  if (!pump(h, 0)) return false;
  PosixConsole& c = PosixConsole::instance();
  std::uint32_t n = 0;
  while (n < count && c.input_records().pop(records[n])) ++n;
  if (read) *read = n;
  return true;
}

// Waits on the input itself, so that a key ends the sleep at once. The key
// reader sleeps only to wait for a key, and nothing in the program needs the
// clock meanwhile, so the sleep lasts until a key byte, a resize or a signal
// comes (or a held ESC's time is up): an idle program does not wake. A sleep
// with no input to wait on is a plain one.
void Sleep(std::uint32_t milliseconds) {
  PosixConsole& c = PosixConsole::instance();
  c.flush();
  if (!c.input_records().empty()) return;
  const Handle in = c.std_handle(kStdInputHandle);
  const InputSource source = c.input_source(in);
  if (!c.input_ended() && source != InputSource::kNone) {
    posix::pump_input(c, source, posix::kWaitForInput);
    return;
  }
  struct timespec ts {
    static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L
  };
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
