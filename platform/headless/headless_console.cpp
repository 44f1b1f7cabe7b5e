#include "platform/headless/headless_console.h"

#include "platform/files.h"

namespace platform {

ModelConsole& model_console() { return headless::HeadlessConsole::instance(); }

namespace headless {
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

ScreenModel* HeadlessConsole::screen(Handle h) {
  if (h != kConsoleOut) {
    last_error_ = kErrorInvalidHandle;
    return nullptr;
  }
  return &model_;
}

void HeadlessConsole::reset(const testing::HeadlessOptions& options) {
  model_.reset(options.width, options.height);
  model_.set_cursor(options.cursor);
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
  input_records_.clear();
  redirected_ = RedirectedKeyDecoder{};
  input_ended_ = false;
}

Handle HeadlessConsole::std_handle(std::int32_t which) const {
  const int i = std_index(which);
  return i < 0 ? kInvalidHandle : std_handles_[i];
}

void HeadlessConsole::set_std_handle(std::int32_t which, Handle h) {
  const int i = std_index(which);
  if (i >= 0) std_handles_[i] = h;
}

}  // namespace headless
}  // namespace platform
