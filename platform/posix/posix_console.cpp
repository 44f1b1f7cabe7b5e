#include "platform/posix/posix_console.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/files.h"

namespace platform::posix {
namespace {

constexpr Handle kConsoleIn = STDIN_FILENO;
constexpr Handle kConsoleOut = STDOUT_FILENO;
// A remote terminal's sequences may arrive in pieces further apart.
constexpr std::uint32_t kRemoteEscapeTimeoutMs = 100;
// How often a program in the background looks whether it has come to the
// foreground: a shell's fg of a job that runs sends no signal.
constexpr std::uint32_t kAwayLookMs = 250;

}  // namespace

PosixConsole& PosixConsole::instance() {
  static PosixConsole console;
  return console;
}

}  // namespace platform::posix

// The console calls of the model act on this console.
platform::ModelConsole& platform::model_console() { return posix::PosixConsole::instance(); }

namespace platform::posix {

// A closed pipe then fails the write with EPIPE instead of killing us.
PosixConsole::PosixConsole() {
  answers_.attach(key_input_.decoder());
  signal(SIGPIPE, SIG_IGN);
  tty_out_ = isatty(STDOUT_FILENO) == 1;
  tty_in_ = isatty(STDIN_FILENO) == 1;
}

// A normal return from main ends here.
PosixConsole::~PosixConsole() { restore(); }

// Tried once: a start that ran out of memory ends the program, and on that
// way out standard output is a plain terminal that takes the report as text.
void PosixConsole::start_terminal() {
  if (terminal_tried_) return;
  terminal_tried_ = true;
  terminal_.start(model_);
}

bool PosixConsole::is_console_output(Handle h) const {
  return h == kConsoleOut && tty_out_ && (!terminal_tried_ || terminal_.started());
}

InputSource PosixConsole::input_source(Handle h) const {
  // Only standard input is console input, in whatever form it comes.
  if (h != kConsoleIn) return InputSource::kNone;
  return tty_in_ ? InputSource::kConsole : InputSource::kRedirected;
}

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

void PosixConsole::present() { terminal_.flush(model_); }

bool PosixConsole::fill_input(InputSource source, std::uint32_t wait_ms) {
  if (input_.ended()) return false;
  switch (source) {
    case InputSource::kConsole:
      start_input();
      key_input_.take_typed_ahead(terminal_.take_typed_ahead());
      if (terminal_.take_queries_sent()) key_input_.answers_asked();
      if (answers_.take_heard()) key_input_.answers_heard();
      if (terminal_.away()) {
        key_input_.wait_away(std::min(wait_ms, kAwayLookMs));
      } else {
        key_input_.pump_terminal(wait_ms);
      }
      return true;
    case InputSource::kRedirected: key_input_.pump_redirected(wait_ms); return true;
    case InputSource::kNone: return false;
  }
  return false;
}

// The screen side starts first when standard output is the same terminal:
// it sends the queries whose answers the keys bring.
void PosixConsole::start_input() {
  if (input_started_) return;
  input_started_ = true;
  terminal::KeyDecoder& decoder = key_input_.decoder();
  if (std::getenv("SSH_TTY") != nullptr) decoder.set_escape_timeout(kRemoteEscapeTimeoutMs);
  if (tty_out_) {
    start_terminal();
  } else {
    terminal_.enter_key_mode();
  }
  decoder.set_charset(terminal_.charset().typed());
}

void PosixConsole::restore() { terminal_.restore(model_); }

}  // namespace platform::posix
