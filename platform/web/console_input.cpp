// Console input records: the keys the page's terminal widget gives, through
// the key decoder. The keyboard never ends.
#include "platform/console_input.h"

#include "platform/files.h"
#include "platform/web/web_console.h"

namespace platform {
namespace {

using web::WebConsole;

bool take_keys(Handle h) {
  WebConsole& c = WebConsole::instance();
  if (!c.is_console_input(h)) {
    c.set_last_error(kErrorInvalidHandle);
    return false;
  }
  c.pump_keys(false);
  return true;
}

}  // namespace

bool GetNumberOfConsoleInputEvents(Handle h, std::uint32_t* count) {
  *count = 0;
  if (!take_keys(h)) return false;
  *count = static_cast<std::uint32_t>(WebConsole::instance().input_records().size());
  return true;
}

bool ReadConsoleInputA(Handle h, InputRecord* records, std::uint32_t count, std::uint32_t* read) {
  if (read) *read = 0;
  if (!take_keys(h)) return false;
  std::uint32_t n = 0;
  while (n < count && WebConsole::instance().input_records().pop(records[n])) ++n;
  if (read) *read = n;
  return true;
}

// The key reader sleeps only to wait for a key, and nothing in the program
// needs the clock meanwhile: the page is drawn, then the program sleeps
// until a key comes, however long that takes. An idle page runs nothing.
void Sleep(std::uint32_t) {
  WebConsole& c = WebConsole::instance();
  c.flush();
  c.pump_keys(true);
}

}  // namespace platform
