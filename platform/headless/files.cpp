// Standard handles and byte I/O on the headless console: standard input
// reads nothing, standard output is the console and is captured, standard
// error is captured, and scripted files answer for their handles. No other
// handle exists.
#include "platform/files.h"

#include "platform/headless/headless_console.h"

namespace platform {
namespace {

using headless::HeadlessConsole;

// Returns false so that a caller can end with a condition || fail(error).
bool fail(std::uint32_t error) {
  HeadlessConsole::instance().set_last_error(error);
  return false;
}

}  // namespace

std::uint32_t GetFileType(Handle h) {
  HeadlessConsole& c = HeadlessConsole::instance();
  // Scripted files are asked first, here and in the calls below; their handles start far above the
  // standard ones.
  if (headless::FakeSlot* slot = c.fakes().find(h)) return slot->file->file_type;
  if (c.is_std(h)) return kFileTypeChar;
  fail(kErrorInvalidHandle);
  return kFileTypeUnknown;
}

bool ReadFile(Handle h, void* buffer, std::uint32_t count, std::uint32_t* read_count) {
  HeadlessConsole& c = HeadlessConsole::instance();
  std::uint32_t ignored = 0;
  // When the caller gives no place for the count, a local takes it, so the code below can store
  // through the pointer unconditionally.
  if (read_count == nullptr) read_count = &ignored;
  *read_count = 0;
  if (headless::FakeSlot* slot = c.fakes().find(h)) {
    const std::uint32_t error = headless::fake_read(*slot, buffer, count, read_count);
    return error == 0 || fail(error);
  }
  // A read of the console input succeeds with the 0 bytes set above; handles 1 and 2 fail like
  // unknown ones.
  return h == headless::kConsoleIn || fail(kErrorInvalidHandle);
}

bool WriteFile(Handle h, const void* buffer, std::uint32_t count, std::uint32_t* written) {
  HeadlessConsole& c = HeadlessConsole::instance();
  std::uint32_t ignored = 0;
  if (written == nullptr) written = &ignored;
  *written = 0;
  if (headless::FakeSlot* slot = c.fakes().find(h)) {
    const std::uint32_t error = headless::fake_write(*slot->file, buffer, count, written);
    return error == 0 || fail(error);
  }
  const char* bytes = static_cast<const char*>(buffer);
  if (h == headless::kConsoleErr) {
    c.captured_stderr().append(bytes, count);
  } else if (h == headless::kConsoleOut) {
    c.captured_stdout().append(bytes, count);
    // Only the output handle also draws on the screen model; error text is captured and leaves the
    // cells and cursor alone.
    c.teletype(bytes, count, c.attribute());
  } else {
    return fail(kErrorInvalidHandle);
  }
  *written = count;
  return true;
}

bool CloseHandle(Handle h) {
  HeadlessConsole& c = HeadlessConsole::instance();
  if (headless::FakeSlot* slot = c.fakes().find(h)) {
    // The slot stays taken after a close, so the handle is still found and a second close fails
    // here.
    if (slot->file->closed) return fail(kErrorInvalidHandle);
    slot->file->closed = true;
    return true;
  }
  // Closing a standard handle succeeds and changes nothing.
  return c.is_std(h) || fail(kErrorInvalidHandle);
}

}  // namespace platform
