// The terminal's answers as the backend acts on them: the primary device
// attributes, asked last, end what is taken for an answer and the long wait
// for a split one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/common/key_tables.h"
#include "platform/model/screen_model.h"
#include "platform/posix/screen/terminal.h"
#include "platform/posix/terminal_answers.h"
#include "platform/terminal/keys/key_decoder.h"

namespace {

using platform::InputRecord;
using platform::terminal::KeyDecoder;

class Keys final : public platform::terminal::KeySink {
 public:
  std::size_t room() const override { return 64 - records.size(); }
  void key(const InputRecord& record) override { records.push_back(record); }
  std::vector<InputRecord> records;
};

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

constexpr std::uint16_t kVkF3 = 114;

TEST(TerminalAnswers, ThePrimaryAttributesEndTheAnswers) {
  struct Case {
    const char* name;
    const char* before;
    bool is_a_key;  // CSI 1;2 R: Shift+F3, or the cursor's answer (and a version's)
    std::uint32_t escape_wait;
  };
  const Case cases[] = {
      {"while answers are awaited", "", false, KeyDecoder::kAnswerWaitMs},
      {"after the primary attributes", "\x1b[?62;22c", true, platform::keys::kEscapeTimeoutMs},
      {"after xterm's answers",
       "\x1b[1;1R\x1bP>|XTerm(379)\x1b\\\x1b[>41;379;0c\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", true,
       platform::keys::kEscapeTimeoutMs},
  };
  for (const Case& c : cases) {
    platform::ScreenModel model;
    model.reset(80, 25);
    platform::posix::Terminal terminal;
    platform::posix::TerminalAnswers answers(terminal, model);
    Keys keys;
    KeyDecoder decoder(keys, answers);
    answers.attach(decoder);
    decoder.expect_cursor_report(true);
    decoder.expect_version_reply(true);
    decoder.expect_answers(true);
    decoder.feed(bytes_of(c.before), 0);
    decoder.feed(bytes_of("\x1b[1;2R"), 0);
    decoder.expire(10'000);
    ASSERT_EQ(keys.records.size(), c.is_a_key ? 2u : 0u) << c.name;
    if (c.is_a_key) {
      EXPECT_EQ(keys.records[0].KeyEvent.wVirtualKeyCode, kVkF3) << c.name;
      EXPECT_NE(keys.records[0].KeyEvent.dwControlKeyState & platform::kShiftPressed, 0u) << c.name;
    }
    // So is a version's answer: after the primary attributes it is keys.
    const std::size_t before = keys.records.size();
    decoder.feed(bytes_of("\x1bP>|xterm(379)\x1b\\"), 10'000);
    decoder.expire(15'000);
    EXPECT_EQ(keys.records.size() > before, c.is_a_key) << c.name;
    decoder.feed(bytes_of("\x1b"), 20'000);
    EXPECT_EQ(decoder.deadline(), 20'000 + c.escape_wait) << c.name;
  }
}

}  // namespace
