// The one owner of the headless backend's state: a screen model with no
// terminal, sized by the test, the standard handles, the scripted files,
// what was written to standard output and error, the queued input and the
// tick counter.
#pragma once

#include <cstdint>
#include <string>

#include "platform/common/redirected_keys.h"
#include "platform/common/ring_queue.h"
#include "platform/console_input.h"
#include "platform/headless/fake_files.h"
#include "platform/headless/testing.h"
#include "platform/model/model_console.h"
#include "platform/types.h"

namespace platform::headless {

// The standard handles as a fresh headless console has them; the output
// handle is the console.
inline constexpr Handle kConsoleIn = 0;
inline constexpr Handle kConsoleOut = 1;
inline constexpr Handle kConsoleErr = 2;

inline constexpr std::size_t kInputRecordQueue = 4096;
using InputRecords = RingQueue<InputRecord, kInputRecordQueue>;

class HeadlessConsole : public ModelConsole {
 public:
  static HeadlessConsole& instance();
  HeadlessConsole() { reset({}); }

  ScreenModel* screen(Handle h) override;
  void reset(const testing::HeadlessOptions& options);

  Handle std_handle(std::int32_t which) const;
  void set_std_handle(std::int32_t which, Handle h);
  bool is_std(Handle h) const { return h <= kConsoleErr; }

  FakeFiles& fakes() { return fakes_; }
  std::string& captured_stdout() { return captured_stdout_; }
  std::string& captured_stderr() { return captured_stderr_; }
  std::uint32_t ticks() const { return ticks_; }
  void set_ticks(std::uint32_t ticks) { ticks_ = ticks; }

  // What tests push, and the keys of a scripted standard input.
  InputRecords& input_records() { return input_records_; }
  RedirectedKeyDecoder& redirected() { return redirected_; }
  void end_input() { input_ended_ = true; }
  bool input_ended() const { return input_ended_; }

 private:
  Handle std_handles_[3] = {kConsoleIn, kConsoleOut, kConsoleErr};
  FakeFiles fakes_;
  std::string captured_stdout_;
  std::string captured_stderr_;
  std::uint32_t ticks_ = 0;
  InputRecords input_records_;
  RedirectedKeyDecoder redirected_;
  bool input_ended_ = false;
};

}  // namespace platform::headless
