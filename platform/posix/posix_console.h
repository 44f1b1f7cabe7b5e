// The one owner of the POSIX backend's state: the screen model, the real
// terminal or the headless stand-in, the standard handles, the fakes, the
// queued input and the last error.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console_input.h"
#include "platform/posix/fake_files.h"
#include "platform/posix/key_decoder.h"
#include "platform/posix/key_decoder_redirected.h"
#include "platform/posix/ring_queue.h"
#include "platform/posix/screen_model.h"
#include "platform/posix/terminal.h"
#include "platform/testing.h"
#include "platform/types.h"

namespace platform::posix {

inline constexpr std::size_t kInputRecordQueue = 4096;
using InputRecords = RingQueue<InputRecord, kInputRecordQueue>;

// Where the records of a console input handle come from.
enum class InputSource {
  kNone,        // not a console input handle
  kQueue,       // the headless console: what tests push
  kTerminal,    // standard input is a terminal: its bytes through the key decoder
  kRedirected,  // standard input is a file or pipe: each byte a key
  kFake,        // a test's FakeFile as standard input, read as redirected input
};

class PosixConsole {
 public:
  static PosixConsole& instance();
  ~PosixConsole();

  // The screen model when h is the console output handle, else null (and
  // the last error says why). Starts the terminal on first use.
  ScreenModel* screen(Handle h);
  bool is_console_output(Handle h) const;
  bool is_console_input(Handle h) const;
  std::uint16_t attribute() const { return attribute_; }
  SmallRect visible() const;

  std::uint32_t output_code_page() const { return output_code_page_; }
  void set_output_code_page(std::uint32_t cp) { output_code_page_ = cp; }
  Page page() const { return page_for(output_code_page_); }

  Handle std_handle(std::int32_t which) const;
  void set_std_handle(std::int32_t which, Handle h);

  std::uint32_t last_error() const { return last_error_; }
  void set_last_error(std::uint32_t error) { last_error_ = error; }

  bool headless() const { return headless_; }
  void use_headless(const testing::HeadlessOptions& options);
  FakeFiles& fakes() { return fakes_; }
  std::string& captured_stdout() { return captured_stdout_; }
  std::string& captured_stderr() { return captured_stderr_; }
  ScreenModel& model() { return model_; }
  Terminal& terminal() { return terminal_; }
  std::uint32_t headless_ticks() const { return ticks_; }
  void set_headless_ticks(std::uint32_t ticks) { ticks_ = ticks; }

  // Console input records (filled by tests, or by a key decoder from the
  // key bytes), and the raw bytes read from the terminal but not yet decoded.
  InputRecords& input_records() { return input_records_; }
  KeyBytes& key_bytes() { return key_bytes_; }
  InputSource input_source(Handle h);
  KeyDecoder& decoder() { return decoder_; }
  RedirectedKeyDecoder& redirected() { return redirected_; }
  // Key mode and the keyboard protocol, the first time keys are read.
  void start_input();
  // No more bytes will come; the queued records are the last.
  void end_input() { input_ended_ = true; }
  bool input_ended() const { return input_ended_; }

  // Brings the terminal up to date with the model (one write).
  void flush();
  // Prints bytes as the terminal would: into the model at the cursor.
  void teletype(const char* data, std::uint32_t count, std::uint16_t attr);
  // Flush and put the terminal back; the normal end of every run.
  void restore();

 private:
  PosixConsole();
  void start_terminal();

  bool headless_ = false;
  bool tty_out_ = false;  // standard output is a terminal: it is the console
  bool tty_in_ = false;
  ScreenModel model_;
  Terminal terminal_;
  FakeFiles fakes_;
  Handle std_handles_[3] = {0, 1, 2};
  std::uint16_t attribute_ = 7;
  SmallRect visible_{0, 0, -1, -1};
  std::uint32_t output_code_page_ = 866;
  std::uint32_t last_error_ = 0;
  std::uint32_t ticks_ = 0;
  std::string captured_stdout_;
  std::string captured_stderr_;
  InputRecords input_records_;
  KeyBytes key_bytes_;
  KeyDecoder decoder_;
  RedirectedKeyDecoder redirected_;
  bool input_started_ = false;
  bool input_ended_ = false;
};

}  // namespace platform::posix
