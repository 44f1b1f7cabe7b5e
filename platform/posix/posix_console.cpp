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
  terminal_.start(model_, key_bytes_);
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

// Asked for the cursor together with the keyboard protocol, so the screen
// side starts first when standard output is the same terminal.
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
  decoder_.set_kitty_flags(terminal_.kitty_flags());
  // A late cursor report is a reply, not Shift+F3.
  if (terminal_.started() && !terminal_.cursor_answered()) decoder_.expect_cursor_report(true);
  const ansi::QueryScan& answers = terminal_.answers();
  decoder_.expect_version_reply(terminal_.started() && !answers.done);
  if (answers.have_version) take_version(answers.version);
  if (answers.have_secondary) {
    take_secondary_attributes(
        {answers.secondary[0], answers.secondary[1], answers.secondary[2]});
  }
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
