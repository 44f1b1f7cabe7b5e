#include "platform/posix/charset/charset.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/common/cp866.h"
#include "platform/terminal/keys/text_decoder.h"

namespace platform::posix {
namespace {

std::string bytes_of(const Charset& set, char32_t ch) {
  const CharBytes b = set.encode(ch);
  return std::string(b.bytes.data(), b.size);
}

struct EncodeCase {
  const char* set;
  char32_t ch;
  std::string bytes;
};

TEST(Charset, EncodesInTheSetWithOneColumnForWhatItLacks) {
  const EncodeCase cases[] = {
      {"KOI8-R", U'Ж', "\xF6"},
      {"KOI8-R", U'ж', "\xD6"},
      {"KOI8-R", U'╬', "\xBE"},
      {"KOI8-R", U'─', "\x80"},
      {"KOI8-R", U'№', "?"},
      {"KOI8-R", U'☺', "?"},
      {"KOI8-R", U'A', "A"},
      {"CP1251", U'Ж', "\xC6"},
      {"CP1251", U'№', "\xB9"},
      {"CP1251", U'╬', "?"},
      {"CP1251", U'\uFFFD', "?"},
      {"EUC-JP", U'Ж', "\xA7\xA8"},
      {"EUC-JP", U'№', "\x8F\xA2\xF1"},
      {"GB18030", U'╬', "\xA8\x70"},
      {"UTF-8", U'Ж', "\xD0\x96"},
      {"ISO-8859-1", U'Ж', "?"},
      {"ISO-2022-JP", U'Ж', "?"},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(std::string(c.set) + " U+" + std::to_string(static_cast<unsigned>(c.ch)));
    Charset set;
    ASSERT_TRUE(set.open(c.set));
    EXPECT_EQ(bytes_of(set, c.ch), c.bytes);
  }
}

TEST(Charset, ASetTheLibraryDoesNotKnowLeavesUtf8) {
  Charset set;
  EXPECT_FALSE(set.open("NO-SUCH-SET"));
  EXPECT_FALSE(set.open(""));
  // The escape sequences around the text are ASCII: a set that is not
  // cannot be the terminal's.
  EXPECT_FALSE(set.open("UTF-16"));
  EXPECT_FALSE(set.open("EBCDIC-US"));
  EXPECT_TRUE(set.utf8());
  EXPECT_EQ(bytes_of(set, U'Ж'), "\xD0\x96");
  ASSERT_TRUE(set.open("KOI8-R"));
  EXPECT_FALSE(set.utf8());
  EXPECT_FALSE(set.open("NO-SUCH-SET"));
  EXPECT_TRUE(set.utf8());
}

// Every letter of code page 866 survives the way out and back in through
// the Cyrillic single-byte sets.
TEST(Charset, TheCyrillicLettersGoOutAndComeBackAsThemselves) {
  for (const char* name : {"KOI8-R", "CP1251", "ISO-8859-5", "CP866"}) {
    SCOPED_TRACE(name);
    Charset set;
    ASSERT_TRUE(set.open(name));
    EXPECT_TRUE(set.single_byte());
    int letters = 0;
    for (int b = 0x80; b <= 0xF1; ++b) {
      if (b >= 0xB0 && b < 0xE0) continue;  // the box drawing of code page 866
      const char32_t ch = cp866_to_unicode(static_cast<std::uint8_t>(b));
      const CharBytes out = set.encode(ch);
      ASSERT_EQ(out.size, 1u) << b;
      EXPECT_EQ(set.byte_char(static_cast<std::uint8_t>(out.bytes[0])), ch) << b;
      ++letters;
    }
    EXPECT_EQ(letters, 66);
  }
}

TEST(Charset, ABytesThatStandsForNothingIsNoCharacter) {
  Charset set;
  ASSERT_TRUE(set.open("CP1251"));
  EXPECT_EQ(set.byte_char(0x98), 0u);
  EXPECT_EQ(set.byte_char(0xC6), U'Ж');
}

struct DecodeCase {
  const char* set;  // null: UTF-8
  std::vector<std::uint8_t> bytes;
  // What each byte gives: D done, M more, I invalid, R rejected.
  std::string steps;
  std::u32string chars;
};

TEST(TextDecoder, JoinsCharactersByteByByteInEachKindOfSet) {
  const DecodeCase cases[] = {
      {nullptr, {0xD0, 0x96, 0xD0}, "MDM", U"Ж"},
      {"KOI8-R", {0xF6, 0xD6}, "DD", U"Жж"},
      {"CP1251", {0xC6, 0x98, 0xE6}, "DID", U"Жж"},
      {"EUC-JP", {0xA7, 0xA8, 0xA7, 0xD8}, "MDMD", U"Жж"},
      {"EUC-JP", {0xA7, 0x41, 0xA7, 0xA8}, "MRMD", U"Ж"},
      {"EUC-JP", {0x8F, 0xA2, 0xF1}, "MMD", U"№"},
      {"GB18030", {0x81, 0x30, 0x81, 0x30}, "MMMD", U"\u0080"},
      {"SHIFT_JIS", {0x84, 0x47, 0xB1}, "MDD", U"Жｱ"},
      {"EUC-JP", {0xFF}, "I", U""},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.set ? c.set : "UTF-8");
    Charset set;
    if (c.set) {
      ASSERT_TRUE(set.open(c.set));
    }
    terminal::TextDecoder d;
    d.use(set.typed());
    std::string steps;
    std::u32string chars;
    for (std::uint8_t b : c.bytes) {
      const terminal::TextDecoder::Step step = d.push(b);
      steps += "MDIR"[static_cast<int>(step)];
      if (step == terminal::TextDecoder::Step::kDone) chars += d.code_point();
      if (step == terminal::TextDecoder::Step::kRejected) {
        steps.pop_back();
        steps += 'R';
        ASSERT_FALSE(d.pending());
      }
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(chars, c.chars);
  }
}

// A character that goes on past the longest any set has is dropped.
TEST(TextDecoder, AnEndlessCharacterIsDroppedAtItsLongest) {
  Charset set;
  ASSERT_TRUE(set.open("EUC-JP"));
  terminal::TextDecoder d;
  d.use(set.typed());
  EXPECT_EQ(d.push(0xA7), terminal::TextDecoder::Step::kNeedMore);
  d.use(set.typed());
  EXPECT_FALSE(d.pending());
  EXPECT_EQ(d.push(0xA7), terminal::TextDecoder::Step::kNeedMore);
  EXPECT_EQ(d.push(0xA8), terminal::TextDecoder::Step::kDone);
}

// Taking a set, even the one in use, drops the part of a character held.
TEST(TextDecoder, TakingASetDropsAPartialCharacter) {
  struct Case {
    const char* set;  // null: UTF-8
    std::uint8_t lead;
  };
  const Case cases[] = {{nullptr, 0xD0}, {"SHIFT_JIS", 0x84}, {"GB18030", 0x81}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set ? c.set : "UTF-8");
    Charset set;
    if (c.set) {
      ASSERT_TRUE(set.open(c.set));
    }
    terminal::TextDecoder d;
    d.use(set.typed());
    EXPECT_EQ(d.push(c.lead), terminal::TextDecoder::Step::kNeedMore);
    d.use(set.typed());
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(d.push('A'), terminal::TextDecoder::Step::kDone);
    EXPECT_EQ(d.code_point(), U'A');
  }
}

struct LocaleCase {
  const char* lc_all;
  const char* lang;
  std::string codeset;
};

TEST(Charset, TheLocaleNamesTheSet) {
  const LocaleCase cases[] = {
      {nullptr, "C.UTF-8", "UTF-8"},
      {"C.UTF-8", "C", "UTF-8"},
      {"C", "C.UTF-8", ""},
      {nullptr, "POSIX", ""},
      {nullptr, "xx_NOWHERE.KOI8-R", ""},
      // A name that says UTF-8 is UTF-8, whether the system has it or not.
      {nullptr, "xx_NOWHERE.utf8@euro", "UTF-8"},
      {"", "xx_NOWHERE.UTF-8", "UTF-8"},
      {nullptr, "", ""},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " + c.lang);
    unsetenv("LC_CTYPE");
    if (c.lc_all) {
      setenv("LC_ALL", c.lc_all, 1);
    } else {
      unsetenv("LC_ALL");
    }
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(locale_codeset(), c.codeset);
  }
  unsetenv("LC_ALL");
  setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace platform::posix
