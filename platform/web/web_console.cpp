#include "platform/web/web_console.h"

#include <span>
#include <string>

#include "platform/control_chars.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/web/page_calls.h"

namespace platform::web {
namespace {

std::uint32_t now_ms() { return static_cast<std::uint32_t>(tabledrill_page_now()); }

}  // namespace

WebConsole& WebConsole::instance() {
  static WebConsole console;
  return console;
}

}  // namespace platform::web

// The console calls of the model act on this console.
platform::ModelConsole& platform::model_console() { return web::WebConsole::instance(); }

namespace platform::web {

WebConsole::WebConsole() {
  model_.reset(kWidth, kHeight);
  model_.clear_dirty();
  front_.reset(kWidth, kHeight, Cell{});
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
void WebConsole::present() {
  if (!model_.dirty()) return;
  std::string& out = front_.out();
  out.clear();
  const terminal::GridView wanted{kWidth, kHeight, std::span<const Cell>(model_.cells())};
  if (!drawn_) front_.state().cursor_known = true;  // at (0, 0)
  front_.update(wanted, model_.cursor(), std::span<const std::uint8_t>(model_.dirty_rows()),
                terminal::TerminalProfile{});
  drawn_ = true;
  model_.clear_dirty();
  if (!out.empty()) tabledrill_page_write(out.data(), out.size());
}

bool WebConsole::fill_input(InputSource source, std::uint32_t wait_ms) {
  if (source != InputSource::kConsole) return false;
  take_keys();
  if (input_.empty() && wait_ms > 0) {
    tabledrill_page_wait_for_keys(wait_ms);
    take_keys();
  }
  return true;
}

// Ctrl+C ends the program as a console's own handling of it does, with the
// screen left as it is: it never reaches the line editor as a key.
void WebConsole::key(const InputRecord& record) {
  if (record.EventType == kKeyEvent && record.KeyEvent.bKeyDown &&
      record.KeyEvent.AsciiChar == ascii::kCtrlC) {
    ExitProcess(kStatusControlCExit);
  }
  input_.push(record);
}

// Each piece of bytes from the page is whole: once it is fed, a held ESC
// is the Escape key and not the start of a sequence still to come. Bytes
// the full queue cannot take yet stay for the next call.
void WebConsole::take_keys() {
  for (;;) {
    if (keys_at_ == keys_end_) {
      int ended = 0;
      keys_end_ = tabledrill_page_take_keys(keys_.data(), keys_.size(), &ended);
      keys_at_ = 0;
      piece_ended_ = ended != 0;
      if (keys_end_ == 0) return;
    }
    const std::span<const std::uint8_t> left(keys_.data() + keys_at_, keys_end_ - keys_at_);
    const std::size_t fed = decoder_.feed(left, now_ms());
    keys_at_ += fed;
    if (keys_at_ == keys_end_ && piece_ended_) {
      if (const auto deadline = decoder_.deadline()) decoder_.expire(*deadline);
    }
    if (fed == 0 && keys_at_ < keys_end_) return;  // the queue is full
  }
}

}  // namespace platform::web
