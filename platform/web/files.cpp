// Standard handles and byte I/O: standard input is the page's keyboard,
// standard output and error its terminal. There are no files.
#include "platform/files.h"

#include "platform/model/console_read.h"
#include "platform/web/web_console.h"

namespace platform {
namespace {

using web::WebConsole;

bool fail(std::uint32_t error) {
  WebConsole::instance().set_last_error(error);
  return false;
}

bool is_std(Handle h) { return h <= web::kConsoleErr; }

}  // namespace

std::uint32_t GetFileType(Handle h) {
  if (is_std(h)) return kFileTypeChar;
  fail(kErrorInvalidHandle);
  return kFileTypeUnknown;
}

bool ReadFile(Handle h, void* buffer, std::uint32_t count, std::uint32_t* read_count) {
  WebConsole& c = WebConsole::instance();
  std::uint32_t ignored = 0;
  if (read_count == nullptr) read_count = &ignored;
  *read_count = 0;
  if (c.input_source(h) != InputSource::kConsole) {
    return fail(is_std(h) ? kErrorAccessDenied : kErrorInvalidHandle);
  }
  return read_console_keys(c, buffer, count, read_count);
}

bool WriteFile(Handle h, const void* buffer, std::uint32_t count, std::uint32_t* written) {
  WebConsole& c = WebConsole::instance();
  std::uint32_t ignored = 0;
  if (written == nullptr) written = &ignored;
  *written = 0;
  if (!c.is_console_output(h)) return fail(is_std(h) ? kErrorAccessDenied : kErrorInvalidHandle);
  c.teletype(static_cast<const char*>(buffer), count, c.attribute());
  *written = count;
  return true;
}

// The standard handles stay the page's for as long as it runs.
bool CloseHandle(Handle h) { return is_std(h) || fail(kErrorInvalidHandle); }

}  // namespace platform
