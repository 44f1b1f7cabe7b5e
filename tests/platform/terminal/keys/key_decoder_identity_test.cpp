// The terminal's answers to the identification queries taken out of the key
// stream (the version answer, a DCS string, whole), and what an ESC byte is
// once xterm's modifyOtherKeys mode is on.
#include <string>

#include "tests/platform/terminal/keys/key_decoder_test_util.h"

namespace key_decoder_test {
namespace {

using platform::terminal::SecondaryAttributes;

constexpr std::uint32_t kTimeout = platform::keys::kEscapeTimeoutMs;
const std::vector<Rec> kEscape = tap(27, 1, 27);
const std::vector<Rec> kAltP = tap(80, 25, 'P', kShift | kLAlt);

std::string version_of(KeyDecoder& decoder) {
  const auto version = decoder.take_terminal_version();
  return version ? std::string(version->view()) : "<none>";
}

TEST(KeyDecoderIdentity, VersionAnswerIsTakenWholeNeverAsKeys) {
  struct Case {
    const char* bytes;
    const char* version;
  };
  static constexpr Case kCases[] = {
      {"a\x1bP>|XTerm(379)\x1b\\b", "XTerm(379)"},
      {"a\x1bP>|kitty(0.26.5)\x1b\\b", "kitty(0.26.5)"},
      {"a\x1bP>|tmux 3.3a\x1b\\b", "tmux 3.3a"},
      {"a\x1bP>|\x1b\\b", ""},
      {"a\x1bP>q\x1b\\b", "<none>"},           // some other DCS: dropped all the same
      {"a\x1bP>|XTe\x18rm\x1b\\b", "<none>"},  // CAN cancels it; "rm" are keys then
  };
  for (const Case& c : kCases) {
    KeyDecoder decoder;
    decoder.expect_version_reply(true);
    std::vector<Rec> expected = tap(65, 30, 'a');
    if (std::string(c.bytes).find('\x18') != std::string::npos) {
      expected = expected + decode("rm\x1b\\");
    }
    EXPECT_EQ(decode(decoder, c.bytes), expected + tap(66, 48, 'b')) << c.bytes;
    EXPECT_EQ(version_of(decoder), c.version) << c.bytes;
  }
}

TEST(KeyDecoderIdentity, VersionAnswerSplitAcrossReadsAndOverlong) {
  KeyDecoder decoder;
  decoder.expect_version_reply(true);
  const std::string answer = "\x1bP>|XTerm(379)\x1b\\";
  for (std::size_t i = 0; i < answer.size(); ++i) {
    decoder.feed(bytes_of(answer.substr(i, 1)), static_cast<std::uint32_t>(i));
  }
  EXPECT_TRUE(drain(decoder).empty());
  EXPECT_EQ(version_of(decoder), "XTerm(379)");

  KeyDecoder overlong;
  overlong.expect_version_reply(true);
  const std::string text(200, 'x');
  EXPECT_EQ(decode(overlong, "\x1bP>|" + text + "\x1b\\b"), tap(66, 48, 'b'));
  EXPECT_EQ(version_of(overlong), text.substr(0, 62));
}

// A key that comes inside the version answer (an ESC that starts no ST)
// breaks the answer off: the answer is dropped, never typed, and the key is
// the key it spells. An ESC left alone there is the answer's ST cut short.
TEST(KeyDecoderIdentity, AKeyBreaksTheVersionAnswerOff) {
  struct Case {
    const char* name;
    const char* bytes;
    std::vector<Rec> keys;
    const char* version;
  };
  const std::vector<Rec> b = tap(66, 48, 'b');
  const Case kCases[] = {
      {"an arrow key", "\x1bP>|XTe\x1b[Ab", tap(38, 72, 0, E) + b, "<none>"},
      {"Alt with a letter", "\x1bP>|XTe\x1bxb", tap(88, 45, 'x', kLAlt) + b, "<none>"},
      {"Alt with an arrow key", "\x1bP>|XTe\x1b\x1b[Ab", tap(38, 72, 0, E | kLAlt) + b, "<none>"},
      {"Alt with Enter", "\x1bP>|XTe\x1b\rb", tap(13, 28, 13, kLAlt) + b, "<none>"},
      {"a kitty key", "\x1bP>|XTe\x1b[97;5ub", tap(65, 30, 1, kLCtrl) + b, "<none>"},
      {"another version answer", "\x1bP>|XTe\x1bP>|kitty\x1b\\b", b, "kitty"},
      {"then an answer whole again", "\x1bP>|XTe\x1b[A\x1bP>|XTerm(379)\x1b\\b",
       tap(38, 72, 0, E) + b, "XTerm(379)"},
  };
  for (const Case& c : kCases) {
    KeyDecoder decoder;
    decoder.expect_version_reply(true);
    EXPECT_EQ(decode(decoder, c.bytes), c.keys) << c.name;
    EXPECT_EQ(version_of(decoder), c.version) << c.name;
  }
  // The ESC alone, its time up: nothing typed, and the next key is a key.
  KeyDecoder decoder;
  decoder.expect_version_reply(true);
  EXPECT_EQ(decoder.feed(bytes_of("\x1bP>|XTe\x1b"), 0), 8u);
  decoder.expire(kTimeout);
  EXPECT_TRUE(drain(decoder).empty());
  EXPECT_EQ(decode(decoder, "b"), b);
  EXPECT_EQ(version_of(decoder), "<none>");
}

// ESC P is Alt+Shift+P from a terminal with an ESC prefix for Alt: it opens
// a string only while the version is asked, and only with the '>' of the
// version answer behind it.
TEST(KeyDecoderIdentity, EscPIsAltPUnlessTheVersionAnswerFollows) {
  EXPECT_EQ(decode("\x1bP>|XTerm(1)\x1b\\"), kAltP + decode(">|XTerm(1)") + decode("\x1b\\"));

  KeyDecoder asking;
  asking.expect_version_reply(true);
  EXPECT_EQ(decode(asking, "\x1bPx"), kAltP + tap(88, 45, 'x'));
  EXPECT_EQ(decode(asking, "\x1bP"), kAltP);  // nothing behind it in time
  EXPECT_EQ(decode(asking, "\x1b\x1bP1"), kEscape + kAltP + tap(49, 2, '1'));
  EXPECT_EQ(version_of(asking), "<none>");
}

TEST(KeyDecoderIdentity, PrimaryAttributesEndTheWaitForTheVersion) {
  KeyDecoder decoder;
  decoder.expect_version_reply(true);
  EXPECT_TRUE(decode(decoder, "\x1b[>41;379;0c\x1b[?64;1;2c").empty());
  const auto attributes = decoder.take_secondary_attributes();
  ASSERT_TRUE(attributes.has_value());
  EXPECT_EQ(*attributes, (SecondaryAttributes{41, 379, 0}));
  EXPECT_EQ(decoder.take_secondary_attributes(), std::nullopt);
  EXPECT_TRUE(decoder.take_device_attributes());
  // No version answer can come any more: ESC P is a key again.
  EXPECT_EQ(decode(decoder, "\x1bP>"), kAltP + decode(">"));
}

// Every field of the secondary attributes reaches the identity, which reads
// all three: an xterm answers 0 as its cartridge number.
TEST(KeyDecoderIdentity, SecondaryAttributesAreTakenFieldByField) {
  struct Case {
    const char* bytes;
    SecondaryAttributes attributes;
  };
  const Case kCases[] = {
      {"\x1b[>41;379;0c", {41, 379, 0}},   // xterm
      {"\x1b[>0;1201;1c", {0, 1201, 1}},   // Alacritty
      {"\x1b[>65;6800;1c", {65, 6800, 1}},  // VTE
      {"\x1b[>1;95c", {1, 95, 0}},          // no cartridge field
      {"\x1b[>1;;2c", {1, 0, 2}},           // an empty version field
  };
  for (const Case& c : kCases) {
    KeyDecoder decoder;
    decoder.expect_version_reply(true);
    EXPECT_TRUE(decode(decoder, c.bytes).empty()) << c.bytes + 1;
    const auto attributes = decoder.take_secondary_attributes();
    ASSERT_TRUE(attributes.has_value()) << c.bytes + 1;
    EXPECT_EQ(*attributes, c.attributes) << c.bytes + 1;
  }
}

// With modifyOtherKeys xterm sends Alt+7 as CSI 27;3;55~, so ESC 7 is
// Escape pressed and 7 typed right after it.
TEST(KeyDecoderIdentity, EscapeThenAKeyWhileModifyOtherKeysIsOn) {
  struct Case {
    const char* bytes;
    std::vector<Rec> off;
    std::vector<Rec> on;
  };
  const Case kCases[] = {
      {"\x1b"
       "7",
       tap(55, 8, '7', kLAlt), kEscape + tap(55, 8, '7')},
      {"\x1b"
       "a",
       tap(65, 30, 'a', kLAlt), kEscape + tap(65, 30, 'a')},
      {"\x1b\x1b"
       "7",
       kEscape + tap(55, 8, '7', kLAlt), kEscape + kEscape + tap(55, 8, '7')},
      {"\x1b[", tap(219, 26, '[', kLAlt), kEscape + tap(219, 26, '[')},
      {"\x1b", kEscape, kEscape},
      {"\x1b[27;3;55~", tap(55, 8, '7', kLAlt), tap(55, 8, '7', kLAlt)},  // Alt+7 itself
      {"\x1b[A", tap(38, 72, 0, E), tap(38, 72, 0, E)},
  };
  for (const Case& c : kCases) {
    KeyDecoder off;
    EXPECT_EQ(decode(off, c.bytes), c.off) << ::testing::PrintToString(std::string(c.bytes));
    KeyDecoder on;
    on.set_modify_other_keys(true);
    EXPECT_EQ(decode(on, c.bytes), c.on) << ::testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoderIdentity, EscapeWithModifyOtherKeysNeedsNoTimeoutWhenAKeyFollows) {
  KeyDecoder decoder;
  decoder.set_modify_other_keys(true);
  decoder.feed(bytes_of("\x1b"), 0);
  decoder.feed(bytes_of("7"), 1);
  EXPECT_EQ(drain(decoder), kEscape + tap(55, 8, '7'));
  decoder.feed(bytes_of("\x1b"), 10);
  decoder.expire(10 + kTimeout);
  EXPECT_EQ(drain(decoder), kEscape);
}

}  // namespace
}  // namespace key_decoder_test
