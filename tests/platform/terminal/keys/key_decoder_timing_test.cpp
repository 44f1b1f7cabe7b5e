// The decoder across feeds: the ESC timeout, sequences split between reads,
// and a full record queue.
#include <string>

#include "tests/platform/terminal/keys/key_decoder_test_util.h"

namespace key_decoder_test {
namespace {

constexpr std::uint32_t kTimeout = platform::keys::kEscapeTimeoutMs;

TEST(KeyDecoderTiming, LoneEscapeIsDecidedByTheTimeout) {
  KeyDecoder decoder;
  decoder.feed(bytes_of("\x1b"), 100);
  EXPECT_EQ(decoder.deadline(), 100 + kTimeout);
  decoder.expire(100 + kTimeout - 1);
  EXPECT_TRUE(drain(decoder).empty());
  decoder.expire(100 + kTimeout);
  EXPECT_EQ(drain(decoder), tap(27, 1, 27));
  EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoderTiming, ByteBeforeTheTimeoutMakesAltAfterItAPlainKey) {
  KeyDecoder before;
  before.feed(bytes_of("\x1b"), 0);
  before.feed(bytes_of("x"), kTimeout - 1);
  EXPECT_EQ(drain(before), tap(88, 45, 'x', kLAlt));

  KeyDecoder after;  // feed decides the expired ESC before it takes the byte
  after.feed(bytes_of("\x1b"), 0);
  after.feed(bytes_of("x"), kTimeout);
  EXPECT_EQ(drain(after), tap(27, 1, 27) + tap(88, 45, 'x'));
}

// The escape timeout of a local terminal and the longer one of a session
// over ssh, and the wait while the start-up answers are owed: a key one
// millisecond before the time is up is Alt with it; at the time, Escape and
// the key. While answers are owed an ESC is held for the long wait, but a
// key after it later than the escape timeout still shows it was Escape.
TEST(KeyDecoderTiming, EachSideOfEachTimeout) {
  constexpr std::uint32_t kRemote = 100;  // over ssh
  const std::vector<Rec> escape_x = tap(27, 1, 27) + tap(88, 45, 'x');
  const std::vector<Rec> alt_x = tap(88, 45, 'x', kLAlt);
  struct Case {
    const char* name;
    std::uint32_t timeout;
    bool answers_owed;
    std::uint32_t gap;  // from the ESC to the key
    std::vector<Rec> keys;
    std::uint32_t lone_escape_at;  // when a lone ESC is the Escape key
  };
  const Case kCases[] = {
      {"local, just before", kTimeout, false, kTimeout - 1, alt_x, kTimeout},
      {"local, at the time", kTimeout, false, kTimeout, escape_x, kTimeout},
      {"ssh, just before", kRemote, false, kRemote - 1, alt_x, kRemote},
      {"ssh, at the time", kRemote, false, kRemote, escape_x, kRemote},
      {"ssh, past the local time", kRemote, false, kTimeout + 1, alt_x, kRemote},
      {"answers owed, local, just before", kTimeout, true, kTimeout - 1, alt_x,
       KeyDecoder::kAnswerWaitMs},
      {"answers owed, local, at the time", kTimeout, true, kTimeout, escape_x,
       KeyDecoder::kAnswerWaitMs},
      {"answers owed, ssh, just before", kRemote, true, kRemote - 1, alt_x,
       KeyDecoder::kAnswerWaitMs},
      {"answers owed, ssh, at the time", kRemote, true, kRemote, escape_x,
       KeyDecoder::kAnswerWaitMs},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    KeyDecoder keyed;
    keyed.set_escape_timeout(c.timeout);
    keyed.expect_answers(c.answers_owed);
    keyed.feed(bytes_of("\x1b"), 1000);
    keyed.feed(bytes_of("x"), 1000 + c.gap);
    EXPECT_EQ(drain(keyed), c.keys);

    KeyDecoder lone;
    lone.set_escape_timeout(c.timeout);
    lone.expect_answers(c.answers_owed);
    lone.feed(bytes_of("\x1b"), 1000);
    EXPECT_EQ(lone.deadline(), 1000 + c.lone_escape_at);
    lone.expire(1000 + c.lone_escape_at - 1);
    EXPECT_TRUE(drain(lone).empty());
    lone.expire(1000 + c.lone_escape_at);
    EXPECT_EQ(drain(lone), tap(27, 1, 27));
  }
}

TEST(KeyDecoderTiming, IntroducersAloneBecomeAltKeysAPartialSequenceIsDropped) {
  EXPECT_EQ(decode("\x1b["), tap(219, 26, '[', kLAlt));
  EXPECT_EQ(decode("\x1bO"), tap(79, 24, 'O', kShift | kLAlt));
  EXPECT_EQ(decode("\x1b\x1b["), tap(27, 1, 27) + tap(219, 26, '[', kLAlt));

  KeyDecoder decoder;
  decoder.feed(bytes_of("\x1b[1;"), 0);
  decoder.feed(bytes_of("5A"), kTimeout + 5);
  EXPECT_EQ(drain(decoder), tap(53, 6, '5') + tap(65, 30, 'A', kShift));
}

TEST(KeyDecoderTiming, EachByteRefreshesTheDeadline) {
  KeyDecoder decoder;
  decoder.feed(bytes_of("\x1b["), 0);
  decoder.feed(bytes_of("1;5"), kTimeout - 1);
  EXPECT_EQ(decoder.deadline(), 2 * kTimeout - 1);
  decoder.feed(bytes_of("D"), 2 * kTimeout - 2);
  EXPECT_EQ(drain(decoder), tap(37, 75, 0, E | kLCtrl));
}

TEST(KeyDecoderTiming, MillisecondCounterMayWrap) {
  KeyDecoder decoder;
  decoder.feed(bytes_of("\x1b"), 0xFFFFFFF0u);
  decoder.expire(0xFFFFFFF0u + kTimeout - 1);
  EXPECT_TRUE(drain(decoder).empty());
  decoder.expire(0xFFFFFFF0u + kTimeout);
  EXPECT_EQ(drain(decoder), tap(27, 1, 27));
}

TEST(KeyDecoderTiming, PartialUtf8WaitsWithoutDeadline) {
  KeyDecoder decoder;
  decoder.feed(bytes_of("\xd0"), 0);
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  decoder.feed(bytes_of("\x96"), 10 * kTimeout);
  EXPECT_EQ(drain(decoder), tap(186, 39, 0x86, kShift));
}

// Every sequence decodes the same whether it comes in one read, one byte per
// read, or split in two at any byte boundary, as long as the pieces come
// within the timeout.
TEST(KeyDecoderTiming, SplitAtEveryByteBoundary) {
  static constexpr const char* kSequences[] = {
      "\x1b[1;5D",         "\x1bOP",     "\x1b[[A", "\x1b\x1b[A", "\xd0\x96", "\xe2\x84\x96",
      "\x1b[57405;131:3u", "\x1b[15;2~", "\x1bx",
  };
  for (std::string_view seq : kSequences) {
    const std::vector<Rec> whole = decode(seq);
    ASSERT_FALSE(whole.empty()) << seq;
    for (std::size_t cut = 1; cut < seq.size(); ++cut) {
      KeyDecoder decoder;
      decoder.feed(bytes_of(seq.substr(0, cut)), 0);
      EXPECT_TRUE(drain(decoder).empty()) << seq << " cut " << cut;
      decoder.feed(bytes_of(seq.substr(cut)), kTimeout - 1);
      EXPECT_EQ(drain(decoder), whole) << seq << " cut " << cut;
    }
    KeyDecoder bytewise;
    for (std::size_t i = 0; i < seq.size(); ++i) bytewise.feed(bytes_of(seq.substr(i, 1)), i);
    EXPECT_EQ(drain(bytewise), whole) << seq;
  }
}

TEST(KeyDecoderTiming, FullQueueStopsTheFeedAndNothingIsLost) {
  const std::string typed(200, 'a');
  KeyDecoder decoder;
  std::size_t taken = decoder.feed(bytes_of(typed), 0);
  EXPECT_LT(taken, typed.size());
  std::vector<Rec> all = drain(decoder);
  while (taken < typed.size()) {
    const std::size_t more = decoder.feed(bytes_of(std::string_view(typed).substr(taken)), 0);
    ASSERT_GT(more, 0u);
    taken += more;
    all = all + drain(decoder);
  }
  std::vector<Rec> expected;
  for (std::size_t i = 0; i < typed.size(); ++i) expected = expected + tap(65, 30, 'a');
  EXPECT_EQ(all, expected);
}

}  // namespace
}  // namespace key_decoder_test
