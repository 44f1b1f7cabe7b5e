// The real terminal behind standard output: its size, the cursor it starts
// with, the one write per flush that brings it up to date with the screen
// model, and putting it back as it was found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/screen/ansi.h"
#include "platform/posix/screen/renderer.h"
#include "platform/posix/screen/viewport.h"
#include "platform/common/ring_queue.h"
#include "platform/model/screen_model.h"

namespace platform::posix {

inline constexpr std::size_t kKeyByteQueue = 256;
using KeyBytes = RingQueue<std::uint8_t, kKeyByteQueue>;

class Terminal {
 public:
  // Sizes the model to the terminal and puts its cursor where the terminal's
  // is; puts standard input in key mode and turns on the kitty keyboard
  // protocol where the terminal has it. Key bytes that arrive while the
  // terminal is asked go to keys.
  void start(ScreenModel& model, KeyBytes& keys);
  bool started() const { return started_; }
  // The kitty keyboard flags pushed at start; 0 when the terminal has none.
  unsigned kitty_flags() const { return kitty_flags_; }
  // The terminal answered the cursor position request (a late answer is
  // still on its way otherwise).
  bool cursor_answered() const { return cursor_answered_; }
  // What the terminal answered at start. A terminal answers in the order it
  // was asked, so without the answer to the last question (done) the others
  // may still come, among the keys.
  const ansi::QueryScan& answers() const { return answers_; }
  // Turns on xterm's modifyOtherKeys mode 2, for a terminal that has named
  // itself xterm; turned off again with the rest at exit.
  void turn_on_modify_other_keys();
  bool modify_other_keys() const { return modify_other_keys_; }

  // Makes the terminal show the model: one write, nothing when it already
  // does. A stop asked from outside (SIGTSTP) is carried out here: the
  // terminal is put back as at exit, and after the continue taken again and
  // drawn whole.
  // After a change of the terminal's size the screen is erased and the part
  // of the model that fits drawn again; the model grows with the terminal
  // but never shrinks with it.
  void flush(ScreenModel& model);
  // The part of the model the terminal shows, in the model's cells.
  SmallRect visible() const;
  // Something else moved the terminal's cursor (an echo, other output).
  void forget_cursor() { state_.cursor_known = false; }
  // Standard input as the key input wants it, for the rest of the run: no
  // line editing, no echo, no flow control, every key but Ctrl+C (which
  // still interrupts) delivered as a byte, reads that return at once. Put
  // back by restore. False when standard input is no terminal.
  bool enter_key_mode();
  // Writes straight to a terminal descriptor; the caller flushes first.
  bool write_through(int fd, const char* data, std::uint32_t count, std::uint32_t* written);

  // Flush, colours reset, cursor shown, autowrap on, keyboard flags popped,
  // termios as found. Runs once; later calls and the emergency path do
  // nothing.
  void restore(ScreenModel& model);

 private:
  void draw(ScreenModel& model);
  void follow_job_control(ScreenModel& model);
  void take_back();
  void resize(ScreenModel& model);
  // The terminal is erased: from now on it shows nothing but what is drawn.
  void erase(std::size_t cells);
  GridView wanted_view(const ScreenModel& model);
  void query(ScreenModel& model, KeyBytes& keys);
  void push_kitty_flags();

  bool started_ = false;
  bool key_mode_ = false;
  bool suspended_ = false;  // put back for a stop, not taken again yet
  bool cursor_answered_ = false;
  ansi::QueryScan answers_;
  bool modify_other_keys_ = false;
  unsigned kitty_flags_ = 0;
  // What the terminal shows, one cell per terminal cell.
  std::vector<Cell> shown_;
  // The model's cells in view_ when that is not the whole model, or when
  // the terminal was erased (a never-written cell is then a blank).
  std::vector<Cell> wanted_;
  Viewport view_;
  bool erased_ = false;
  TerminalState state_;
  std::string out_;
};

// For fatal signal paths: puts the terminal modes, keyboard flags, the
// modifyOtherKeys mode and colours back using only write and tcsetattr. Shares one flag with Terminal::restore, so the
// terminal is put back exactly once.
void terminal_emergency_restore() noexcept;

}  // namespace platform::posix
