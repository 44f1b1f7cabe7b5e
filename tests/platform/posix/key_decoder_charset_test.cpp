// Keys typed in a terminal whose locale's character set is not UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/charset/charset.h"
#include "tests/platform/terminal/keys/key_decoder_test_util.h"

namespace key_decoder_test {
namespace {

using platform::posix::Charset;

struct CharsetKeyCase {
  const char* set;
  const char* bytes;
  std::vector<Rec> records;
};

TEST(KeyDecoderCharset, TypedBytesAreReadInTheLocalesSet) {
  const CharsetKeyCase cases[] = {
      {"KOI8-R", "\xf6", tap(186, 39, 0x86, kShift)},     // Ж
      {"KOI8-R", "\xc1", tap(70, 33, 0xA0, 0)},           // а
      {"KOI8-R", "\xa3", tap(192, 41, 0xF1, 0)},          // ё
      {"KOI8-R", "\x1b\xd6", tap(186, 39, 0xA6, kLAlt)},  // Alt+ж
      {"KOI8-R",
       "\x80"
       "b",
       tap(0, 0, 0xC4, 0) + tap(66, 48, 'b')},  // ─
      {"CP1251", "\xc6\xe6", tap(186, 39, 0x86, kShift) + tap(186, 39, 0xA6, 0)},
      {"CP1251", "\xb9", tap(0, 0, 0xFC, 0)},  // №
      {"CP1251",
       "\x98"
       "b",
       tap(66, 48, 'b')},  // a byte that is no character
      {"CP1251",
       "\x88"
       "b",
       tap(66, 48, 'b')},  // €: code page 866 lacks it
      // C1 controls of a single-byte set: no character, no sequence.
      {"ISO-8859-5",
       "\x9b"
       "b",
       tap(66, 48, 'b')},
      {"ISO-8859-5",
       "\x85"
       "b",
       tap(66, 48, 'b')},
      {"ISO-8859-5", "\xb6", tap(186, 39, 0x86, kShift)},  // Ж
      {"EUC-JP", "\xa7\xa8", tap(186, 39, 0x86, kShift)},
      // Malformed: a byte that cannot lead, a second byte out of range.
      {"EUC-JP",
       "\xff"
       "b",
       tap(66, 48, 'b')},
      {"EUC-JP", "\xa7\x20", tap(32, 57, ' ', 0)},
      {"EUC-JP",
       "\xa7"
       "b",
       tap(66, 48, 'b')},  // a lead byte cut short
      {"EUC-JP", "\xa7\x1b[A", tap(38, 72, 0, E)},
      // Bytes that are Cyrillic letters in KOI8-R are no UTF-8.
      {"UTF-8",
       "\xf6\xc1"
       "b",
       tap(66, 48, 'b')},
  };
  for (const CharsetKeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.set) + " " + c.bytes);
    Charset set;
    ASSERT_TRUE(set.open(c.set));
    KeyDecoder decoder;
    decoder.set_charset(set.typed());
    EXPECT_EQ(decode(decoder, c.bytes), c.records);
  }
}

// A character of a multi-byte set split between two reads is joined, and
// waits on no timer.
TEST(KeyDecoderCharset, ACharacterSplitBetweenReadsIsJoined) {
  Charset set;
  ASSERT_TRUE(set.open("EUC-JP"));
  KeyDecoder decoder;
  decoder.set_charset(set.typed());
  EXPECT_EQ(decoder.feed(bytes_of("\xa7"), 0), 1u);
  EXPECT_FALSE(decoder.deadline());
  EXPECT_TRUE(drain(decoder).empty());
  EXPECT_EQ(decoder.feed(bytes_of("\xd8"), 500), 1u);
  EXPECT_EQ(drain(decoder), tap(186, 39, 0xA6, 0));
}

}  // namespace
}  // namespace key_decoder_test
