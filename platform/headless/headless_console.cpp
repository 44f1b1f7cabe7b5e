/*
 * Holds the state behind the headless console calls and answers the ModelConsole interface from
 * it. The platform calls reach it through one shared instance, and reset puts that state back to a
 * known start. Keys from a scripted file come in through fill_input, which moves bytes from the
 * fake to the input queue one chunk at a time, once set_std_handle has made that file standard
 * input.
 */
#include "platform/headless/headless_console.h"

#include <array>
#include <span>

#include "platform/files.h"

namespace platform::headless {
namespace {

int std_index(std::int32_t which) {
  switch (which) {
    case kStdInputHandle: return 0;
    case kStdOutputHandle: return 1;
    case kStdErrorHandle: return 2;
    default: return -1;
  }
}

}  // namespace

HeadlessConsole& HeadlessConsole::instance() {
  static HeadlessConsole console;
  return console;
}

}  // namespace platform::headless

// The console calls of the model act on this console.
platform::ModelConsole& platform::model_console() { return headless::HeadlessConsole::instance(); }

namespace platform::headless {

ScreenModel* HeadlessConsole::screen(Handle h) {
  if (h != kConsoleOut) {
    last_error_ = kErrorInvalidHandle;
    return nullptr;
  }
  return &model_;
}

// The constructor runs this with default options, so the console is usable before a test sets one
// up.
void HeadlessConsole::reset(const testing::HeadlessOptions& options) {
  model_.reset(options.width, options.height);
  model_.set_cursor(options.cursor);
  // Comes after the size and cursor are set, so the setup itself does not count as a change.
  model_.clear_dirty();
  attribute_ = options.attribute;
  visible_ = options.visible;
  ticks_ = options.tick_count;
  output_code_page_ = kCodePage866;
  last_error_ = 0;
  std_handles_[0] = kConsoleIn;
  std_handles_[1] = kConsoleOut;
  std_handles_[2] = kConsoleErr;
  fakes_.clear();
  captured_stdout_.clear();
  captured_stderr_.clear();
  // A new queue also drops the ended flag, the stored error and the decoder's state.
  input_ = InputQueue{};
  held_at_exit_ = false;
}

Handle HeadlessConsole::std_handle(std::int32_t which) const {
  const int i = std_index(which);
  return i < 0 ? kInvalidHandle : std_handles_[i];
}

void HeadlessConsole::set_std_handle(std::int32_t which, Handle h) {
  const int i = std_index(which);
  if (i >= 0) std_handles_[i] = h;
}

InputSource HeadlessConsole::input_source(Handle h) const {
  if (fakes_.find(h) != nullptr) {
    // A fake that is not standard input can still be read with ReadFile, but gives no key records.
    return h == std_handle(kStdInputHandle) ? InputSource::kRedirected : InputSource::kNone;
  }
  return h == kConsoleIn ? InputSource::kConsole : InputSource::kNone;
}

// One chunk of the scripted file per call; its end (or a failing read, with
// its error) is the end of the input.
bool HeadlessConsole::fill_input(InputSource source, std::uint32_t) {
  FakeSlot* slot = fakes_.find(std_handle(kStdInputHandle));
  if (source != InputSource::kRedirected || slot == nullptr || input_.ended()) return false;
  const std::size_t want = input_.redirected_room();
  // With fewer than two free records no byte is read, so the fake's position stays put.
  if (want == 0) return true;
  std::array<std::uint8_t, InputQueue::kReadChunk> bytes;
  std::uint32_t got = 0;
  const std::uint32_t error = fake_read(*slot, bytes.data(), static_cast<std::uint32_t>(want), &got);
  if (error != 0 || got == 0) {
    input_.end(error != 0 ? error : kErrorHandleEof);
    return true;
  }
  input_.take_redirected(std::span(bytes.data(), got));
  return true;
}

}  // namespace platform::headless
