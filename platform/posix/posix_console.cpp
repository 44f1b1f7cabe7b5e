#include "platform/posix/posix_console.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files.h"

namespace platform {

ModelConsole& model_console() { return posix::PosixConsole::instance(); }

namespace posix {
namespace {

constexpr Handle kConsoleIn = STDIN_FILENO;
constexpr Handle kConsoleOut = STDOUT_FILENO;
// A remote terminal's sequences may arrive in pieces further apart.
constexpr std::uint32_t kRemoteEscapeTimeoutMs = 100;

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
  terminal_.start(model_);
}

bool PosixConsole::is_console_output(Handle h) const { return h == kConsoleOut && tty_out_; }

bool PosixConsole::is_console_input(Handle h) const { return h == kConsoleIn && tty_in_; }

ScreenModel* PosixConsole::screen(Handle h) {
  if (!is_console_output(h)) {
    last_error_ = kErrorInvalidHandle;
    return nullptr;
  }
  start_terminal();
  // The console's window is the part of the buffer the terminal shows.
  visible_ = terminal_.visible();
  return &model_;
}

Handle PosixConsole::std_handle(std::int32_t which) const {
  switch (which) {
    case kStdInputHandle: return STDIN_FILENO;
    case kStdOutputHandle: return STDOUT_FILENO;
    case kStdErrorHandle: return STDERR_FILENO;
    default: return kInvalidHandle;
  }
}

void PosixConsole::flush() { terminal_.flush(model_); }

InputSource PosixConsole::input_source(Handle h) const {
  // Only standard input is console input, in whatever form it comes.
  if (h != kConsoleIn) return InputSource::kNone;
  return tty_in_ ? InputSource::kTerminal : InputSource::kRedirected;
}

// The screen side starts first when standard output is the same terminal:
// it sends the queries whose answers the keys bring.
void PosixConsole::start_input() {
  if (input_started_) return;
  input_started_ = true;
  if (!tty_in_) return;
  if (std::getenv("SSH_TTY") != nullptr) decoder_ = KeyDecoder(kRemoteEscapeTimeoutMs);
  if (tty_out_) {
    start_terminal();
  } else {
    terminal_.enter_key_mode();
  }
  // The answers are on their way: CSI r;c R is a cursor report, not
  // Shift+F3, and DCS > | is the terminal's name, not Alt+P.
  decoder_.expect_cursor_report(terminal_.started());
  decoder_.expect_version_reply(terminal_.started());
}

// The primary device attributes come after every other answer, so once they
// are in, a cursor report or a version can no longer be one.
void PosixConsole::take_answers() {
  if (decoder_.take_kitty_flags()) {
    terminal_.take_kitty_answer();
    decoder_.set_kitty_flags(terminal_.kitty_flags());
  }
  if (const std::optional<CursorReport> at = decoder_.take_cursor_report()) {
    terminal_.take_cursor_answer(model_, Coord{static_cast<std::int16_t>(at->column - 1),
                                               static_cast<std::int16_t>(at->row - 1)});
  }
  if (const auto version = decoder_.take_terminal_version()) take_version(version->view());
  if (const auto attributes = decoder_.take_secondary_attributes()) {
    take_secondary_attributes(*attributes);
  }
  if (decoder_.take_device_attributes()) {
    decoder_.expect_cursor_report(false);
    decoder_.expect_version_reply(false);
  }
  decoder_.take_mode_report();
}

void PosixConsole::take_version(std::string_view text) {
  posix::take_version(identity_, text);
  follow_identity();
}

void PosixConsole::take_secondary_attributes(const SecondaryAttributes& attributes) {
  identity_.attributes = attributes;
  follow_identity();
}

void PosixConsole::follow_identity() {
  if (!speaks_modify_other_keys(identity_)) return;
  terminal_.turn_on_modify_other_keys();
  decoder_.set_modify_other_keys(terminal_.modify_other_keys());
}

void PosixConsole::restore() { terminal_.restore(model_); }

}  // namespace posix
}  // namespace platform
