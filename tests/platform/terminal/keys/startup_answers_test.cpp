// The answers to the start-up queries (keyboard flags, cursor position,
// device attributes) as the key decoder takes them out of the keys, whenever
// they come: keys typed meanwhile stay keys, in order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/terminal/keys/key_decoder_test_util.h"

namespace key_decoder_test {
namespace {

struct Answers {
  std::optional<unsigned> kitty;
  std::optional<platform::terminal::CursorReport> cursor;
  bool device_attributes = false;
};

// A decoder as the start-up leaves it: the cursor's answer is awaited.
Answers take(KeyDecoder& decoder) {
  return {decoder.take_kitty_flags(), decoder.take_cursor_report(),
          decoder.take_device_attributes()};
}

struct Case {
  const char* bytes;
  const char* keys;  // what of bytes is keys
  std::optional<unsigned> kitty;
  int row, column;  // 0 when there is no cursor answer
  bool device_attributes;
};

TEST(StartupAnswers, AreTakenOutAndKeysStayInOrder) {
  const Case cases[] = {
      {"\x1b[12;40R\x1b[?64;1c", "", std::nullopt, 12, 40, true},
      {"ab\x1b[3;4Rc\x1b[?6c", "abc", std::nullopt, 3, 4, true},
      {"\x1b[?6c", "", std::nullopt, 0, 0, true},                // no cursor answer
      {"\x1b[A\x1b[5;5R", "\x1b[A", std::nullopt, 5, 5, false},  // an arrow key kept
      {"\x1b[5;", "", std::nullopt, 0, 0, false},                // incomplete: held for later
      {"\x1b[0;5R", "\x1b[0;5R", std::nullopt, 0, 0, false},     // no position
      {"\x1b[5;R", "\x1b[5;R", std::nullopt, 0, 0, false},       // no column
      {"\x1b"
       "a\x1b[2~",
       "\x1b"
       "a\x1b[2~",
       std::nullopt, 0, 0, false},
      {"\x1b[?0u\x1b[3;4R\x1b[?62c", "", 0u, 3, 4, true},
      {"\x1b[?31u", "", 31u, 0, 0, false},
      {"\x1b[?u", "", std::nullopt, 0, 0, false},               // a query, not an answer
      {"\x1b[97;5u", "\x1b[97;5u", std::nullopt, 0, 0, false},  // a kitty key
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.expect_cursor_report(true);
    EXPECT_EQ(decoder.feed(bytes_of(c.bytes), 0), std::string(c.bytes).size()) << c.bytes;
    const std::vector<Rec> keys = drain(decoder);
    const Answers got = take(decoder);
    KeyDecoder plain;
    EXPECT_EQ(keys, decode(plain, c.keys)) << c.bytes;
    EXPECT_EQ(got.kitty, c.kitty) << c.bytes;
    EXPECT_EQ(got.cursor.has_value(), c.row != 0) << c.bytes;
    if (got.cursor && c.row != 0) {
      EXPECT_EQ(got.cursor->row, c.row) << c.bytes;
      EXPECT_EQ(got.cursor->column, c.column) << c.bytes;
    }
    EXPECT_EQ(got.device_attributes, c.device_attributes) << c.bytes;
  }
}

TEST(StartupAnswers, AnAnswerSplitAcrossReadsIsTakenOnceComplete) {
  KeyDecoder decoder;
  decoder.expect_cursor_report(true);
  decoder.feed(bytes_of("\x1b[7;"), 0);
  EXPECT_FALSE(take(decoder).cursor.has_value());
  decoder.feed(bytes_of("9R\x1b[?1;2c"), 10);
  EXPECT_TRUE(drain(decoder).empty());
  const Answers got = take(decoder);
  ASSERT_TRUE(got.cursor.has_value());
  EXPECT_EQ(got.cursor->row, 7);
  EXPECT_EQ(got.cursor->column, 9);
  EXPECT_TRUE(got.device_attributes);
}

// Feeds one byte at a time, gap_ms apart, the decoder told the time at every
// deadline in between as the backend's wait is.
void feed_spaced(KeyDecoder& decoder, std::string_view bytes, std::uint32_t gap_ms,
                 std::uint32_t& now) {
  for (const char byte : bytes) {
    const std::uint32_t at = now + gap_ms;
    while (decoder.deadline() && *decoder.deadline() <= at) decoder.expire(*decoder.deadline());
    decoder.feed(bytes_of(std::string_view(&byte, 1)), at);
    now = at;
  }
}

// Over SSH or a loaded link an answer arrives in pieces far apart: every
// answer, split at every byte, at every gap, is still an answer and never
// keys. Beside it, an Escape key and then a key at the same gaps stay those
// two keys, and a lone Escape key still comes.
TEST(StartupAnswers, AnAnswerSplitAtEveryByteIsNeverTakenAsKeys) {
  struct Answer {
    const char* name;
    const char* bytes;
  };
  const Answer answers[] = {
      {"cursor", "\x1b[12;1R"},
      {"keyboard flags", "\x1b[?1u"},
      {"secondary attributes", "\x1b[>41;390;0c"},
      {"version", "\x1bP>|xterm(390)\x1b\\"},
      {"primary attributes", "\x1b[?62;22c"},
  };
  const std::uint32_t gaps[] = {50, 200, 500, 1000};
  for (const Answer& answer : answers) {
    for (const std::uint32_t gap : gaps) {
      KeyDecoder decoder;
      decoder.expect_cursor_report(true);
      decoder.expect_version_reply(true);
      decoder.expect_answers(true);
      std::uint32_t now = 0;
      feed_spaced(decoder, answer.bytes, gap, now);
      decoder.expire(now + 10'000);
      EXPECT_EQ(drain(decoder), std::vector<Rec>{}) << answer.name << " at " << gap << " ms";
      const bool taken = decoder.take_cursor_report() || decoder.take_kitty_flags() ||
                         decoder.take_secondary_attributes() || decoder.take_terminal_version() ||
                         decoder.take_device_attributes();
      EXPECT_TRUE(taken) << answer.name << " at " << gap << " ms";
    }
  }
  for (const std::uint32_t gap : gaps) {
    for (const bool expected : {true, false}) {
      KeyDecoder decoder;
      decoder.expect_cursor_report(expected);
      decoder.expect_answers(expected);
      std::uint32_t now = 0;
      feed_spaced(decoder, "\x1b" "5", gap, now);
      EXPECT_EQ(drain(decoder), tap(27, 1, 27) + tap(53, 6, '5')) << gap << " ms";
      feed_spaced(decoder, "\x1b", gap, now);
      decoder.expire(now + 10'000);
      EXPECT_EQ(drain(decoder), tap(27, 1, 27)) << gap << " ms";
    }
  }
}

// Once the last answer is in, a lone Escape is decided by the usual timeout.
TEST(StartupAnswers, TheLongWaitEndsWithTheAnswers) {
  KeyDecoder decoder;
  decoder.expect_answers(true);
  decoder.feed(bytes_of("\x1b"), 0);
  EXPECT_EQ(decoder.deadline(), platform::terminal::KeyDecoder::kAnswerWaitMs);
  decoder.expire(platform::terminal::KeyDecoder::kAnswerWaitMs - 1);
  EXPECT_EQ(drain(decoder), std::vector<Rec>{});
  decoder.expire(platform::terminal::KeyDecoder::kAnswerWaitMs);
  EXPECT_EQ(drain(decoder), tap(27, 1, 27));
  decoder.expect_answers(false);
  decoder.feed(bytes_of("\x1b"), 5000);
  EXPECT_EQ(decoder.deadline(), 5000 + platform::keys::kEscapeTimeoutMs);
}

}  // namespace
}  // namespace key_decoder_test
