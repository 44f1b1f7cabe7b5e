// The real terminal behind standard output: its size, the cursor it starts
// with, the one write per flush that brings it up to date with the screen
// model, and putting it back as it was found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/renderer.h"
#include "platform/posix/ring_queue.h"
#include "platform/posix/screen_model.h"

namespace platform::posix {

inline constexpr std::size_t kKeyByteQueue = 256;
using KeyBytes = RingQueue<std::uint8_t, kKeyByteQueue>;

class Terminal {
 public:
  // Sizes the model to the terminal and puts its cursor where the terminal's
  // is. Key bytes that arrive while the cursor is asked for go to keys.
  void start(ScreenModel& model, KeyBytes& keys);
  bool started() const { return started_; }

  // Makes the terminal show the model: one write, nothing when it already does.
  void flush(ScreenModel& model);
  // Something else moved the terminal's cursor (an echo, other output).
  void forget_cursor() { state_.cursor_known = false; }
  // The attribute the terminal was last left in (7 when not known).
  std::uint16_t shown_attr() const { return state_.attr_known ? state_.attr : 7; }
  // Standard input as the key input wants it: no line editing, no echo,
  // reads that return at once. Put back by restore.
  bool enter_key_mode();
  // Standard input is the terminal and it echoes whole lines itself.
  bool echoes_lines() const;
  // Writes straight to a terminal descriptor; the caller flushes first.
  bool write_through(int fd, const char* data, std::uint32_t count, std::uint32_t* written);

  // Flush, colours reset, cursor shown, autowrap on, termios as found.
  // Runs once; later calls and the emergency path do nothing.
  void restore(ScreenModel& model);

 private:
  void resize(ScreenModel& model);
  void query_cursor(ScreenModel& model, KeyBytes& keys);

  bool started_ = false;
  std::vector<Cell> shown_;
  TerminalState state_;
  std::string out_;
};

// For fatal signal paths: puts the terminal modes and colours back using
// only write and tcsetattr. Shares one flag with Terminal::restore, so the
// terminal is put back exactly once.
void terminal_emergency_restore() noexcept;

// Writes all bytes to fd, going on after short writes and interruptions.
// Returns false with errno set when a write fails; *done is what went out.
bool write_all(int fd, const char* data, std::size_t count, std::size_t* done);

}  // namespace platform::posix
