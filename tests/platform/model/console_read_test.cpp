/*
 * Runs read_console_keys against a console that takes its input from a script and logs each
 * present and wait. Records reach the queue either pushed straight in by a test or batch by batch
 * through fill_input, and the read helper returns the bytes delivered. The tests then compare both
 * the bytes and the step log, so an extra or missing wait fails even when the text is right.
 */
#include "platform/model/console_read.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

InputRecord key(char ch, bool down = true) {
  InputRecord r{};
  r.EventType = kKeyEvent;
  r.KeyEvent.bKeyDown = down ? 1 : 0;
  r.KeyEvent.wRepeatCount = 1;
  r.KeyEvent.AsciiChar = static_cast<std::uint8_t>(ch);
  return r;
}

// A console whose waits hand over one scripted batch of records each, and
// whose steps are logged: 'P' a present, 'W' a wait. After the last batch
// a wait ends the input.
class ScriptedConsole final : public ModelConsole {
 public:
  explicit ScriptedConsole(std::vector<std::vector<InputRecord>> batches)
      : batches_(std::move(batches)) {}

  ScreenModel* screen(Handle) override { return &model_; }
  bool is_console_output(Handle) const override { return false; }
  InputSource input_source(Handle) const override { return InputSource::kConsole; }
  Handle std_handle(std::int32_t) const override { return kInvalidHandle; }

  void present() override { steps += 'P'; }
  // Each call uses up one batch, even an empty one, so a wait can succeed without bringing a
  // character. Once the script has run out, the queue is marked ended and the result is false.
  bool fill_input(InputSource source, std::uint32_t wait_ms) override {
    steps += 'W';
    EXPECT_EQ(source, InputSource::kConsole);
    EXPECT_EQ(wait_ms, kWaitForInput);
    if (next_ == batches_.size()) {
      input_.end();
      return false;
    }
    for (const InputRecord& r : batches_[next_++]) input_.push(r);
    return true;
  }

  std::string steps;

 private:
  std::vector<std::vector<InputRecord>> batches_;
  std::size_t next_ = 0;
};

std::string read(ScriptedConsole& c, std::uint32_t count) {
  std::string buffer(count, '\0');
  // Starts above the counts used here, so a read that never sets it fails the check against count.
  std::uint32_t got = 99;
  EXPECT_TRUE(read_console_keys(c, buffer.data(), count, &got));
  EXPECT_LE(got, count);
  buffer.resize(got);
  return buffer;
}

TEST(ConsoleRead, TakesTheCharactersOfKeyPressesOnly) {
  InputRecord no_char = key('\0');
  no_char.KeyEvent.wVirtualKeyCode = 0x25;  // Left
  InputRecord not_a_key{};
  not_a_key.EventType = 4;  // a window size record
  ScriptedConsole c({});
  // Only the first and last records carry a pressed character; the release, the key without a
  // character and the other event are used up silently.
  for (const InputRecord& r : {key('1'), key('1', false), no_char, not_a_key, key('2')}) {
    c.input().push(r);
  }
  EXPECT_EQ(read(c, 16), "12");
  EXPECT_EQ(c.steps, "P");  // queued keys are read without a wait
  EXPECT_TRUE(c.input().empty());
}

TEST(ConsoleRead, AFullBufferLeavesTheRestForTheNextRead) {
  ScriptedConsole c({});
  for (char ch : std::string("abc")) c.input().push(key(ch));
  EXPECT_EQ(read(c, 2), "ab");
  // One key is left for two places: the read returns it alone and does not wait to fill the
  // buffer.
  EXPECT_EQ(read(c, 2), "c");
  EXPECT_EQ(c.steps, "PP");
}

TEST(ConsoleRead, EachTurnPresentsThenWaitsUntilACharacterComes) {
  // The empty batch and the key release give no character, so each costs another present and wait.
  // The third batch delivers, and one more present comes before the bytes are returned.
  ScriptedConsole c({{}, {key('x', false)}, {key('7'), key('\r')}});
  EXPECT_EQ(read(c, 8), "7\r");
  EXPECT_EQ(c.steps, "PWPWPWP");
}

TEST(ConsoleRead, TheEndOfTheInputReadsAsNoBytesAfterWhatWasQueued) {
  ScriptedConsole c({{key('5')}});
  EXPECT_EQ(read(c, 8), "5");
  c.steps.clear();
  EXPECT_EQ(read(c, 8), "");  // a wait ends the input
  EXPECT_EQ(c.steps, "PWP");
  c.steps.clear();
  EXPECT_EQ(read(c, 8), "");  // and no later read waits again
  EXPECT_EQ(c.steps, "P");
}

TEST(ConsoleRead, AReadOfNothingNeitherPresentsNorWaits) {
  ScriptedConsole c({{key('1')}});
  // Must be overwritten with 0 even though nothing is read.
  std::uint32_t got = 99;
  char byte = 0;
  EXPECT_TRUE(read_console_keys(c, &byte, 0, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(c.steps, "");
}

}  // namespace
}  // namespace platform
