// The one owner of the web backend's state: the screen model and what the
// page's terminal is known to show, the standard handles, the key decoder
// with the queued input, and the last error.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/ring_queue.h"
#include "platform/console_input.h"
#include "platform/model/model_console.h"
#include "platform/posix/keys/key_decoder.h"
#include "platform/posix/screen/renderer.h"
#include "platform/types.h"

namespace platform::web {

// The page's terminal is an 80x25 console and stays so; the font scales.
inline constexpr int kWidth = 80;
inline constexpr int kHeight = 25;

inline constexpr Handle kConsoleIn = 0;
inline constexpr Handle kConsoleOut = 1;
inline constexpr Handle kConsoleErr = 2;

inline constexpr std::size_t kInputRecordQueue = 4096;
// The terminal widget gives each key's bytes in one piece; a paste may be
// longer and comes in pieces of this size.
inline constexpr std::size_t kKeyChunk = 128;
using InputRecords = RingQueue<InputRecord, kInputRecordQueue>;

class WebConsole : public ModelConsole {
 public:
  static WebConsole& instance();

  ScreenModel* screen(Handle h) override;
  Handle std_handle(std::int32_t which) const;
  // Standard output and error are the page's terminal, standard input its
  // keyboard.
  bool is_console_output(Handle h) const { return h == kConsoleOut || h == kConsoleErr; }
  bool is_console_input(Handle h) const { return h == kConsoleIn; }

  InputRecords& input_records() { return input_records_; }
  // Takes the keys the page holds into the records; with nothing queued and
  // wait set, sleeps until a key comes first.
  void pump_keys(bool wait);

  // Brings the page's terminal up to date with the model: one write,
  // nothing when it already shows the model.
  void flush();

 private:
  WebConsole();

  bool drawn_ = false;  // the terminal has had its first update
  // What the page's terminal shows, one cell per cell of the model.
  std::vector<Cell> shown_;
  posix::TerminalState state_;
  std::string out_;
  InputRecords input_records_;
  posix::KeyDecoder decoder_;
  // Bytes taken from the page and not yet fed to the decoder.
  std::array<std::uint8_t, kKeyChunk> keys_{};
  std::size_t keys_at_ = 0;
  std::size_t keys_end_ = 0;
  bool chunk_ended_ = false;  // keys_ ends where the page's piece ended
};

}  // namespace platform::web
