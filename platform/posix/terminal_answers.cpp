#include "platform/posix/terminal_answers.h"

namespace platform::posix {

// Whatever flags the terminal reports, the ones pushed are the program's.
void TerminalAnswers::kitty_flags(unsigned) {
  heard_ = true;
  terminal_.take_kitty_answer();
  decoder_->set_kitty_flags(terminal_.kitty_flags());
}

void TerminalAnswers::cursor_report(terminal::CursorReport at) {
  heard_ = true;
  terminal_.take_cursor_answer(model_, Coord{static_cast<std::int16_t>(at.column - 1),
                                             static_cast<std::int16_t>(at.row - 1)});
}

// The primary device attributes come after every other answer, so once they
// are in, a cursor report can no longer be one (the decoder itself stops
// taking a version's answer at them).
void TerminalAnswers::device_attributes() {
  heard_ = true;
  terminal_.take_attributes_answer();
  decoder_->expect_cursor_report(false);
  decoder_->expect_answers(false);
}

void TerminalAnswers::secondary_attributes(const terminal::SecondaryAttributes& attributes) {
  heard_ = true;
  identity_.attributes = attributes;
  follow_identity();
}

void TerminalAnswers::terminal_version(const terminal::TerminalVersion& version) {
  heard_ = true;
  terminal::take_version(identity_, version.view());
  follow_identity();
}

void TerminalAnswers::follow_identity() {
  if (!terminal::speaks_modify_other_keys(identity_)) return;
  terminal_.turn_on_modify_other_keys();
  decoder_->set_modify_other_keys(terminal_.modify_other_keys());
}

}  // namespace platform::posix
