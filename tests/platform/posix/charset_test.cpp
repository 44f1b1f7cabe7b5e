#include "platform/posix/charset/charset.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <stdlib.h>

#include <span>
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

// Each byte's character, converted alone here: what the set's byte table
// must hold.
char32_t alone(const char* set, int byte) {
  const iconv_t cd = iconv_open("WCHAR_T", set);
  char in = static_cast<char>(byte);
  wchar_t out[2] = {};
  char* inp = &in;
  char* outp = reinterpret_cast<char*>(out);
  std::size_t in_left = 1;
  std::size_t out_left = sizeof out;
  const std::size_t r = iconv(cd, &inp, &in_left, &outp, &out_left);
  iconv(cd, nullptr, nullptr, &outp, &out_left);
  iconv_close(cd);
  const bool one = r != static_cast<std::size_t>(-1) && sizeof out - out_left == sizeof(wchar_t);
  return one ? static_cast<char32_t>(out[0]) : 0;
}

struct WholeSetCase {
  const char* set;
  bool single_byte;
};

// Sets of one byte a character, ones with gaps, ones whose characters take
// more bytes or shift states, and one that joins a letter with the accent
// after it: the byte table holds what each byte alone gives, and the
// glyphs encoded a page at a time are what each character alone gives.
TEST(Charset, AWholeSetAtOnceIsWhatEachCharacterAloneGives) {
  const WholeSetCase cases[] = {
      {"KOI8-R", true},     {"CP1251", true},  {"CP866", true},        {"ISO-8859-5", true},
      {"ISO-8859-1", true}, {"EUC-JP", false}, {"ISO-2022-JP", false}, {"TCVN5712-1", true},
  };
  for (const WholeSetCase& c : cases) {
    SCOPED_TRACE(c.set);
    Charset set;
    ASSERT_TRUE(set.open(c.set));
    EXPECT_EQ(set.single_byte(), c.single_byte);
    if (c.single_byte) {
      for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(set.byte_char(static_cast<std::uint8_t>(b)), alone(c.set, b)) << b;
      }
    }
    std::vector<char32_t> chars;
    for (int b = 0; b < 256; ++b) chars.push_back(cp866_to_unicode(static_cast<std::uint8_t>(b)));
    chars.push_back(U'\x1B');    // encoded as the set has it, never sent as such
    chars.push_back(U'\u1EA0');  // precomposed: two bytes in TCVN5712-1
    for (char32_t more : {U'\u20AC', U'\uFFFD', U'\u0410', U'Z'}) chars.push_back(more);
    std::vector<CharBytes> at_once(chars.size());
    set.encode_all(std::span(chars).first(Charset::kMostAtOnce),
                   std::span(at_once).first(Charset::kMostAtOnce));
    set.encode_all(std::span(chars).subspan(Charset::kMostAtOnce),
                   std::span(at_once).subspan(Charset::kMostAtOnce));
    for (std::size_t i = 0; i < chars.size(); ++i) {
      const CharBytes one = set.encode(chars[i]);
      EXPECT_EQ(std::string(at_once[i].bytes.data(), at_once[i].size),
                std::string(one.bytes.data(), one.size))
          << "U+" << std::hex << static_cast<unsigned>(chars[i]);
    }
  }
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
