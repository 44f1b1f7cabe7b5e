// The one owner of the POSIX backend's state: the screen model and the
// terminal that shows it, the standard handles, the input path and the last
// error. Its loop: present() draws once what changed in the model, then
// fill_input() waits for a key byte, a resize, a signal or a held ESC's
// deadline. A wait never draws and a draw never waits.
#pragma once

#include <cstdint>

#include "platform/model/model_console.h"
#include "platform/posix/key_input.h"
#include "platform/posix/screen/terminal.h"
#include "platform/posix/terminal_answers.h"
#include "platform/types.h"

namespace platform::posix {

class PosixConsole final : public ModelConsole {
 public:
  static PosixConsole& instance();
  ~PosixConsole() override;

  // Starts the terminal on first use.
  ScreenModel* screen(Handle h) override;
  bool is_console_output(Handle h) const override;
  InputSource input_source(Handle h) const override;
  Handle std_handle(std::int32_t which) const override;

  // Brings the terminal up to date with the model (one write).
  void present() override;
  // Puts standard input in key mode the first time, then pumps it.
  bool fill_input(InputSource source, std::uint32_t wait_ms) override;

  Terminal& terminal() { return terminal_; }

  // Present and put the terminal back; the normal end of every run.
  void restore();

 private:
  PosixConsole();
  void start_terminal();
  void start_input();

  bool tty_out_ = false;  // standard output is a terminal: it is the console
  bool tty_in_ = false;
  bool input_started_ = false;
  bool terminal_tried_ = false;  // the terminal's start has begun
  Terminal terminal_;
  // Terminal bytes -> key decoder -> input_ (records); answers -> answers_.
  TerminalAnswers answers_{terminal_, model_};
  KeyInput key_input_{input_, answers_};
};

}  // namespace platform::posix
