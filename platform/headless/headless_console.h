// The one owner of the headless backend's state: a screen model with no
// terminal, sized by the test, the standard handles, the scripted files,
// what was written to standard output and error, the queued input and the
// tick counter.
#pragma once

#include <cstdint>
#include <string>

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

class HeadlessConsole final : public ModelConsole {
 public:
  static HeadlessConsole& instance();
  HeadlessConsole() { reset({}); }

  ScreenModel* screen(Handle h) override;
  bool is_console_output(Handle h) const override { return h == kConsoleOut; }
  // The console's own keys are the records tests push; a scripted file made
  // standard input is redirected input.
  InputSource input_source(Handle h) const override;
  Handle std_handle(std::int32_t which) const override;
  // Nothing shows the model but the test's read-back.
  void present() override {}
  // Takes one chunk of a scripted standard input; never waits.
  bool fill_input(InputSource source, std::uint32_t wait_ms) override;
  void reset(const testing::HeadlessOptions& options);

  void set_std_handle(std::int32_t which, Handle h);
  bool is_std(Handle h) const { return h <= kConsoleErr; }

  FakeFiles& fakes() { return fakes_; }
  std::string& captured_stdout() { return captured_stdout_; }
  std::string& captured_stderr() { return captured_stderr_; }
  std::uint32_t ticks() const { return ticks_; }
  void set_ticks(std::uint32_t ticks) { ticks_ = ticks; }

  void hold_at_exit(bool report_written) { held_at_exit_ = report_written; }
  bool held_at_exit() const { return held_at_exit_; }

 private:
  Handle std_handles_[3] = {kConsoleIn, kConsoleOut, kConsoleErr};
  FakeFiles fakes_;
  std::string captured_stdout_;
  std::string captured_stderr_;
  std::uint32_t ticks_ = 0;
  bool held_at_exit_ = false;  // the last HoldConsoleAtExit's report flag
};

}  // namespace platform::headless
