// The console input calls and the console mode, on the model console's one
// queue of input records. Sleep is one turn of the backend's loop: present
// what changed, then wait for input.
#include "platform/console_input.h"

#include <time.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/model/model_console.h"

namespace platform {
namespace {

// Fills the queue from the handle's source, without waiting; false (with the
// last error set) when h is no console input or its input has ended with
// nothing queued: kErrorHandleEof at its end, the failed read's error.
bool pump(Handle h) {
  ModelConsole& c = model_console();
  const InputSource source = c.input_source(h);
  if (source == InputSource::kNone) {
    c.set_last_error(kErrorInvalidHandle);
    return false;
  }
  if (c.input().empty() && !c.input().ended()) c.fill_input(source, 0);
  if (c.input().empty() && c.input().ended()) {
    c.set_last_error(c.input().error());
    return false;
  }
  return true;
}

}  // namespace

bool GetNumberOfConsoleInputEvents(Handle h, std::uint32_t* count) {
  *count = 0;
  if (!pump(h)) return false;
  *count = static_cast<std::uint32_t>(model_console().input().size());
  return true;
}

bool ReadConsoleInputA(Handle h, InputRecord* records, std::uint32_t count, std::uint32_t* read) {
  if (read) *read = 0;
  if (!pump(h)) return false;
  InputQueue& input = model_console().input();
  std::uint32_t n = 0;
  while (n < count && input.pop(records[n])) ++n;
  if (read) *read = n;
  return true;
}

// The key reader sleeps only to wait for a key, and nothing in the program
// needs the clock meanwhile, so the sleep lasts until input comes (a key
// byte, a resize, a signal, a held ESC's time): an idle program does not
// wake. A sleep with no input to wait on is a plain one.
void Sleep(std::uint32_t milliseconds) {
  ModelConsole& c = model_console();
  c.present();
  if (!c.input().empty()) return;
  const InputSource source = c.input_source(c.std_handle(kStdInputHandle));
  if (source != InputSource::kNone && !c.input().ended() && c.fill_input(source, kWaitForInput)) {
    return;
  }
  struct timespec ts {
    static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L
  };
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

bool GetConsoleMode(Handle h, std::uint32_t* mode) {
  ModelConsole& c = model_console();
  std::uint32_t value = 0;
  if (c.is_console_output(h)) {
    value = kDefaultOutputMode;
  } else if (c.input_source(h) == InputSource::kConsole) {
    value = kDefaultInputMode;
  } else {
    c.set_last_error(kErrorInvalidHandle);
    return false;
  }
  if (mode) *mode = value;
  return true;
}

}  // namespace platform
