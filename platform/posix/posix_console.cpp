#include "platform/posix/posix_console.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files.h"

namespace platform::posix {
namespace {

constexpr Handle kConsoleIn = 0;
constexpr Handle kConsoleOut = 1;
// A remote terminal's sequences may arrive in pieces further apart.
constexpr std::uint32_t kRemoteEscapeTimeoutMs = 100;

int std_index(std::int32_t which) {
  switch (which) {
    case kStdInputHandle: return 0;
    case kStdOutputHandle: return 1;
    case kStdErrorHandle: return 2;
    default: return -1;
  }
}

}  // namespace

PosixConsole& PosixConsole::instance() {
  static PosixConsole console;
  return console;
}

// A closed pipe then fails the write with EPIPE instead of killing us.
PosixConsole::PosixConsole() {
  signal(SIGPIPE, SIG_IGN);
  tty_out_ = isatty(STDOUT_FILENO) == 1;
  tty_in_ = isatty(STDIN_FILENO) == 1;
}

// A normal return from main ends here.
PosixConsole::~PosixConsole() { restore(); }

void PosixConsole::start_terminal() {
  if (terminal_.started()) return;
  terminal_.start(model_, key_bytes_);
}

bool PosixConsole::is_console_output(Handle h) const {
  return h == kConsoleOut && (headless_ || tty_out_);
}

bool PosixConsole::is_console_input(Handle h) const {
  return h == kConsoleIn && (headless_ || tty_in_);
}

ScreenModel* PosixConsole::screen(Handle h) {
  if (!is_console_output(h)) {
    last_error_ = kErrorInvalidHandle;
    return nullptr;
  }
  if (!headless_) start_terminal();
  return &model_;
}

SmallRect PosixConsole::visible() const {
  if (visible_.Right >= visible_.Left && visible_.Bottom >= visible_.Top) return visible_;
  return {0, 0, static_cast<std::int16_t>(model_.width() - 1),
          static_cast<std::int16_t>(model_.height() - 1)};
}

Handle PosixConsole::std_handle(std::int32_t which) const {
  int i = std_index(which);
  return i < 0 ? kInvalidHandle : std_handles_[i];
}

void PosixConsole::set_std_handle(std::int32_t which, Handle h) {
  int i = std_index(which);
  if (i >= 0) std_handles_[i] = h;
}

void PosixConsole::use_headless(const testing::HeadlessOptions& options) {
  headless_ = true;
  model_.reset(options.width, options.height);
  model_.set_cursor(options.cursor);
  model_.clear_dirty();
  attribute_ = options.attribute;
  visible_ = options.visible;
  ticks_ = options.tick_count;
  output_code_page_ = 866;
  last_error_ = 0;
  std_handles_[0] = 0;
  std_handles_[1] = 1;
  std_handles_[2] = 2;
  fakes_.clear();
  captured_stdout_.clear();
  captured_stderr_.clear();
  input_records_.clear();
  key_bytes_.clear();
  decoder_ = KeyDecoder{};
  redirected_ = RedirectedKeyDecoder{};
  input_started_ = false;
  input_ended_ = false;
}

void PosixConsole::flush() {
  if (!headless_) terminal_.flush(model_);
}

void PosixConsole::teletype(const char* data, std::uint32_t count, std::uint16_t attr) {
  const Page page = this->page();
  for (std::uint32_t i = 0; i < count; ++i) {
    model_.teletype(static_cast<std::uint8_t>(data[i]), attr, page);
  }
}

InputSource PosixConsole::input_source(Handle h) {
  // Only standard input is console input, in whatever form it comes.
  if (fakes_.find(h) != nullptr) {
    return h == std_handles_[0] ? InputSource::kFake : InputSource::kNone;
  }
  if (h != kConsoleIn) return InputSource::kNone;
  if (headless_) return InputSource::kQueue;
  return tty_in_ ? InputSource::kTerminal : InputSource::kRedirected;
}

// Asked for the cursor together with the keyboard protocol, so the screen
// side starts first when standard output is the same terminal.
void PosixConsole::start_input() {
  if (input_started_ || headless_) return;
  input_started_ = true;
  if (!tty_in_) return;
  if (std::getenv("SSH_TTY") != nullptr) decoder_ = KeyDecoder(kRemoteEscapeTimeoutMs);
  if (tty_out_) {
    start_terminal();
  } else {
    terminal_.enter_key_mode();
  }
  decoder_.set_kitty_flags(terminal_.kitty_flags());
  // A late cursor report is a reply, not Shift+F3.
  if (terminal_.started() && !terminal_.cursor_answered()) decoder_.expect_cursor_report(true);
}

void PosixConsole::restore() {
  if (!headless_) terminal_.restore(model_);
}

}  // namespace platform::posix
