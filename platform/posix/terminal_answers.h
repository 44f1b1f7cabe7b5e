// The terminal's answers to the start-up queries, taken as the key decoder
// parses them and acted on at once: the keyboard protocol, the cursor, and
// the terminal's name (xterm gets its modifyOtherKeys mode). They change the
// terminal's state and what the decoder expects; none of them is a key.
#pragma once

#include <utility>

#include "platform/model/screen_model.h"
#include "platform/posix/screen/terminal.h"
#include "platform/terminal/keys/key_decoder.h"
#include "platform/terminal/keys/terminal_identity.h"

namespace platform::posix {

class TerminalAnswers final : public terminal::AnswerSink {
 public:
  TerminalAnswers(Terminal& terminal, ScreenModel& model) : terminal_(terminal), model_(model) {}
  // The decoder the answers come from, whose expectations they change.
  void attach(terminal::KeyDecoder& decoder) { decoder_ = &decoder; }

  void kitty_flags(unsigned flags) override;
  void cursor_report(terminal::CursorReport at) override;
  void device_attributes() override;
  void mode_report(const terminal::ModeReport&) override { heard_ = true; }
  void secondary_attributes(const terminal::SecondaryAttributes& attributes) override;
  void terminal_version(const terminal::TerminalVersion& version) override;
  // Some answer has come since the last look: the terminal answers.
  bool take_heard() { return std::exchange(heard_, false); }

 private:
  void follow_identity();

  Terminal& terminal_;
  ScreenModel& model_;
  terminal::KeyDecoder* decoder_ = nullptr;
  terminal::TerminalIdentity identity_;
  bool heard_ = false;
};

}  // namespace platform::posix
