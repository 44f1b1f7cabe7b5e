#include "platform/web/web_console.h"

#include <span>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/web/page_calls.h"

namespace platform {

ModelConsole& model_console() { return web::WebConsole::instance(); }

namespace web {
namespace {

std::uint32_t now_ms() { return static_cast<std::uint32_t>(tabledrill_page_now()); }

constexpr std::uint8_t kCtrlC = 3;

// Ctrl+C ends the program as a console's own handling of it does, with the
// screen left as it is: it never reaches the line editor as a key.
void interrupt_on_ctrl_c(const InputRecord& record) {
  if (record.EventType == kKeyEvent && record.KeyEvent.bKeyDown &&
      record.KeyEvent.AsciiChar == kCtrlC) {
    ExitProcess(kStatusControlCExit);
  }
}

}  // namespace

WebConsole& WebConsole::instance() {
  static WebConsole console;
  return console;
}

WebConsole::WebConsole() {
  model_.reset(kWidth, kHeight);
  model_.clear_dirty();
  shown_.assign(static_cast<std::size_t>(kWidth * kHeight), Cell{});
  out_.reserve(posix::render_capacity(shown_.size()));
}

ScreenModel* WebConsole::screen(Handle h) {
  if (!is_console_output(h)) {
    last_error_ = kErrorInvalidHandle;
    return nullptr;
  }
  return &model_;
}

Handle WebConsole::std_handle(std::int32_t which) const {
  switch (which) {
    case kStdInputHandle: return kConsoleIn;
    case kStdOutputHandle: return kConsoleOut;
    case kStdErrorHandle: return kConsoleErr;
    default: return kInvalidHandle;
  }
}

// The page's terminal starts blank in its default colours, which are the
// console's start colours, with the cursor at the top-left: what it shows
// is known from the start, so every update sends only what changed.
void WebConsole::flush() {
  if (!model_.dirty()) return;
  out_.clear();
  const posix::GridView shown{kWidth, kHeight, std::span<const Cell>(shown_)};
  const posix::GridView wanted{kWidth, kHeight, std::span<const Cell>(model_.cells())};
  if (!drawn_) state_.cursor_known = true;  // at (0, 0)
  std::span<const std::uint8_t> rows(model_.dirty_rows());
  posix::render(shown, wanted, model_.cursor(), state_, out_, rows);
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (model_.cells()[i].written) shown_[i] = model_.cells()[i];
  }
  drawn_ = true;
  model_.clear_dirty();
  if (!out_.empty()) tabledrill_page_write(out_.data(), out_.size());
}

// Each piece of bytes from the page is whole: once it is fed, a held ESC
// is the Escape key and not the start of a sequence still to come. Bytes
// the full queue cannot take yet stay for the next call.
void WebConsole::pump_keys(bool wait) {
  if (wait && input_records_.empty() && keys_at_ == keys_end_) tabledrill_page_wait_for_keys();
  while (input_records_.size() < kInputRecordQueue) {
    if (keys_at_ == keys_end_) {
      int ended = 0;
      keys_end_ = tabledrill_page_take_keys(keys_.data(), keys_.size(), &ended);
      keys_at_ = 0;
      chunk_ended_ = ended != 0;
      if (keys_end_ == 0) break;
    }
    const std::span<const std::uint8_t> left(keys_.data() + keys_at_, keys_end_ - keys_at_);
    keys_at_ += decoder_.feed(left, now_ms());
    if (keys_at_ == keys_end_ && chunk_ended_) {
      if (const auto deadline = decoder_.deadline()) decoder_.expire(*deadline);
    }
    InputRecord record;
    while (input_records_.size() < kInputRecordQueue && decoder_.pop(record)) {
      interrupt_on_ctrl_c(record);
      input_records_.push(record);
    }
  }
}

}  // namespace web
}  // namespace platform
