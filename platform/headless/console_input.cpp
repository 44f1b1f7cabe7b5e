// Console input records on the headless console: the records tests push,
// or the keys of a scripted file made standard input (each byte a key, as a
// redirected standard input gives them).
#include "platform/console_input.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>

#include "platform/files.h"
#include "platform/headless/headless_console.h"

namespace platform {
namespace {

using headless::HeadlessConsole;

constexpr std::size_t kReadChunk = 128;

bool is_console_input(HeadlessConsole& c, Handle h) {
  if (c.fakes().find(h) != nullptr) return h == c.std_handle(kStdInputHandle);
  return h == headless::kConsoleIn;
}

// One chunk of the scripted file per call; its end (or a failing read) is
// the end of the input. A byte takes two records at most, so a read sized
// by the free room is always decoded whole.
void pump_fake(HeadlessConsole& c, headless::FakeSlot& slot) {
  const std::size_t room = headless::kInputRecordQueue - c.input_records().size();
  const std::size_t want = std::min(kReadChunk, room / 2);
  if (want == 0) return;
  std::array<std::uint8_t, kReadChunk> bytes;
  std::uint32_t got = 0;
  if (headless::fake_read(slot, bytes.data(), static_cast<std::uint32_t>(want), &got) != 0 ||
      got == 0) {
    c.end_input();
    return;
  }
  std::array<InputRecord, 2 * kReadChunk> records;
  const RedirectedKeyDecoder::Result r =
      c.redirected().decode(std::span(bytes.data(), got), records);
  for (std::size_t i = 0; i < r.records; ++i) c.input_records().push(records[i]);
}

// False (with the last error set) when h is no console input or its input
// has ended with nothing queued.
bool pump(Handle h) {
  HeadlessConsole& c = HeadlessConsole::instance();
  if (!is_console_input(c, h)) {
    c.set_last_error(kErrorInvalidHandle);
    return false;
  }
  headless::FakeSlot* slot = c.fakes().find(h);
  if (slot != nullptr && c.input_records().empty() && !c.input_ended()) pump_fake(c, *slot);
  if (c.input_records().empty() && c.input_ended()) {
    c.set_last_error(kErrorHandleEof);
    return false;
  }
  return true;
}

}  // namespace

bool GetNumberOfConsoleInputEvents(Handle h, std::uint32_t* count) {
  *count = 0;
  if (!pump(h)) return false;
  *count = static_cast<std::uint32_t>(HeadlessConsole::instance().input_records().size());
  return true;
}

bool ReadConsoleInputA(Handle h, InputRecord* records, std::uint32_t count, std::uint32_t* read) {
  if (read) *read = 0;
  if (!pump(h)) return false;
  HeadlessConsole& c = HeadlessConsole::instance();
  std::uint32_t n = 0;
  while (n < count && c.input_records().pop(records[n])) ++n;
  if (read) *read = n;
  return true;
}

void Sleep(std::uint32_t milliseconds) {
  if (!HeadlessConsole::instance().input_records().empty()) return;
  struct timespec ts {
    static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L
  };
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
