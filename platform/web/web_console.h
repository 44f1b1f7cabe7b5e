// The one owner of the web backend's state: the screen model and what the
// page's terminal is known to show, the standard handles, the key path
// into the console's one input queue, and the last error. Its loop, as the
// POSIX backend's: present() draws once what changed in the model (one
// call of the page), then fill_input() sleeps until the terminal widget
// gives keys. A wait never draws and a draw never waits.
#pragma once

#include <array>
#include <cstdint>

#include "platform/model/model_console.h"
#include "platform/terminal/keys/key_decoder.h"
#include "platform/terminal/screen/front_buffer.h"
#include "platform/types.h"

namespace platform::web {

// The page's terminal is an 80x25 console and stays so; the font scales.
inline constexpr int kWidth = 80;
inline constexpr int kHeight = 25;

inline constexpr Handle kConsoleIn = 0;
inline constexpr Handle kConsoleOut = 1;
inline constexpr Handle kConsoleErr = 2;

// The terminal widget gives each key's bytes in one piece; a paste may be
// longer and comes in pieces of this size.
inline constexpr std::size_t kKeyChunk = 128;

// The page's terminal is asked nothing, so whatever looks like an answer
// in its keys is dropped.
class NoAnswers final : public terminal::AnswerSink {
 public:
  void kitty_flags(unsigned) override {}
  void cursor_report(terminal::CursorReport) override {}
  void device_attributes() override {}
  void mode_report(const terminal::ModeReport&) override {}
  void secondary_attributes(const terminal::SecondaryAttributes&) override {}
  void terminal_version(const terminal::TerminalVersion&) override {}
};

class WebConsole final : public ModelConsole, terminal::KeySink {
 public:
  static WebConsole& instance();

  ScreenModel* screen(Handle h) override;
  // Standard output and error are the page's terminal, standard input its
  // keyboard; there is nothing else.
  bool is_console_output(Handle h) const override {
    return h == kConsoleOut || h == kConsoleErr;
  }
  InputSource input_source(Handle h) const override {
    return h == kConsoleIn ? InputSource::kConsole : InputSource::kNone;
  }
  Handle std_handle(std::int32_t which) const override;

  // Brings the page's terminal up to date with the model: one call of the
  // page, none when it already shows the model.
  void present() override;
  // Takes the keys the page holds into the queue; with none queued, sleeps
  // until the terminal widget gives some or wait_ms is up. The keyboard
  // never ends.
  bool fill_input(InputSource source, std::uint32_t wait_ms) override;

 private:
  WebConsole();
  std::size_t room() const override { return input_.room(); }
  void key(const InputRecord& record) override;
  void take_keys();

  bool drawn_ = false;  // the terminal has had its first update
  // What the page's terminal shows, one cell per cell of the model, what it
  // is in, and the bytes of the update.
  terminal::FrontBuffer front_;
  NoAnswers answers_;
  terminal::KeyDecoder decoder_{*this, answers_};
  // Bytes taken from the page and not yet fed to the decoder.
  std::array<std::uint8_t, kKeyChunk> keys_{};
  std::size_t keys_at_ = 0;
  std::size_t keys_end_ = 0;
  bool piece_ended_ = false;  // keys_ ends where the page's piece ended
};

}  // namespace platform::web
