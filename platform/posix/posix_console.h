// The one owner of the POSIX backend's state: the screen model and the
// terminal that shows it, the standard handles, the queued input and the
// last error.
#pragma once

#include <cstdint>

#include "platform/common/redirected_keys.h"
#include "platform/common/ring_queue.h"
#include "platform/console_input.h"
#include "platform/model/model_console.h"
#include "platform/posix/keys/key_decoder.h"
#include "platform/posix/keys/terminal_identity.h"
#include "platform/posix/screen/terminal.h"
#include "platform/types.h"

namespace platform::posix {

inline constexpr std::size_t kInputRecordQueue = 4096;
using InputRecords = RingQueue<InputRecord, kInputRecordQueue>;
inline constexpr std::size_t kKeyByteQueue = 256;
using KeyBytes = RingQueue<std::uint8_t, kKeyByteQueue>;

// Where the records of a console input handle come from.
enum class InputSource {
  kNone,        // not a console input handle
  kTerminal,    // standard input is a terminal: its bytes through the key decoder
  kRedirected,  // standard input is a file or pipe: each byte a key
};

class PosixConsole : public ModelConsole {
 public:
  static PosixConsole& instance();
  ~PosixConsole() override;

  // Starts the terminal on first use.
  ScreenModel* screen(Handle h) override;
  bool is_console_output(Handle h) const;
  bool is_console_input(Handle h) const;

  Handle std_handle(std::int32_t which) const;

  Terminal& terminal() { return terminal_; }

  // Console input records (made by a key decoder from the key bytes), and
  // the raw bytes read from the terminal but not yet decoded.
  InputRecords& input_records() { return input_records_; }
  KeyBytes& key_bytes() { return key_bytes_; }
  InputSource input_source(Handle h) const;
  KeyDecoder& decoder() { return decoder_; }
  RedirectedKeyDecoder& redirected() { return redirected_; }
  // Key mode, the first time keys are read.
  void start_input();
  // Acts on the terminal's answers the key decoder has taken out of the
  // keys, whenever they come: the keyboard protocol, the cursor, and the
  // terminal's name (xterm gets its modifyOtherKeys mode).
  void take_answers();
  // No more bytes will come; the queued records are the last.
  void end_input() { input_ended_ = true; }
  bool input_ended() const { return input_ended_; }

  // Brings the terminal up to date with the model (one write).
  void flush();
  // Flush and put the terminal back; the normal end of every run.
  void restore();

 private:
  PosixConsole();
  void start_terminal();
  void take_version(std::string_view text);
  void take_secondary_attributes(const SecondaryAttributes& attributes);
  void follow_identity();

  bool tty_out_ = false;  // standard output is a terminal: it is the console
  bool tty_in_ = false;
  Terminal terminal_;
  InputRecords input_records_;
  KeyBytes key_bytes_;
  KeyDecoder decoder_;
  RedirectedKeyDecoder redirected_;
  TerminalIdentity identity_;
  bool input_started_ = false;
  bool input_ended_ = false;
};

}  // namespace platform::posix
