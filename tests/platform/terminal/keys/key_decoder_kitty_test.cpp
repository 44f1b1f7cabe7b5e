// The kitty keyboard protocol (flags 27: disambiguate, event types, all keys
// as escape codes, associated text), modifyOtherKeys, win32-input-mode, and
// the terminal's replies to queries.
#include <string>

#include "tests/platform/terminal/keys/key_decoder_test_util.h"

namespace key_decoder_test {
namespace {

constexpr unsigned kKittyFlags = 27;

std::vector<Rec> decode_kitty(std::string_view s) {
  KeyDecoder decoder;
  decoder.set_kitty_flags(kKittyFlags);
  return decode(decoder, s);
}

// With event reports on, every sequence is one record.
struct KittyCase {
  const char* bytes;
  Rec rec;
};

TEST(KeyDecoderKitty, OneRecordPerReportedEvent) {
  static constexpr KittyCase kCases[] = {
      {"\x1b[13u", {true, 13, 28, 13, 0}},
      {"\x1b[13;2u", {true, 13, 28, 13, kShift}},
      {"\x1b[13;5u", {true, 13, 28, 10, kLCtrl}},
      {"\x1b[13;129u", {true, 13, 28, 13, kNum}},
      {"\x1b[57414u", {true, 13, 28, 13, E}},
      {"\x1b[127u", {true, 8, 14, 8, 0}},
      {"\x1b[27u", {true, 27, 1, 27, 0}},
      {"\x1b[9;2u", {true, 9, 15, 9, kShift}},
      {"\x1b[115;5u", {true, 83, 31, 19, kLCtrl}},
      {"\x1b[121;5u", {true, 89, 21, 25, kLCtrl}},
      {"\x1b[122;5u", {true, 90, 44, 26, kLCtrl}},
      {"\x1b[97;5u", {true, 65, 30, 1, kLCtrl}},
      {"\x1b[91;5u", {true, 219, 26, 0x1B, kLCtrl}},
      {"\x1b[92;5u", {true, 220, 43, 0x1C, kLCtrl}},
      {"\x1b[93;5u", {true, 221, 27, 0x1D, kLCtrl}},
      {"\x1b[49;5u", {true, 49, 2, 0, kLCtrl}},  // Ctrl with a digit types nothing
      {"\x1b[97;2;65u", {true, 65, 30, 'A', kShift}},
      {"\x1b[97;2u", {true, 65, 30, 'A', kShift}},
      {"\x1b[97;65u", {true, 65, 30, 'A', kCaps}},
      {"\x1b[49:33;2;33u", {true, 49, 2, '!', kShift}},
      {"\x1b[97;3u", {true, 65, 30, 'a', kLAlt}},
      {"\x1b[57410;129;47u", {true, 111, 53, '/', E | kNum}},
      {"\x1b[57399;129;48u", {true, 96, 82, '0', kNum}},
      {"\x1b[57425u", {true, 45, 82, 0, 0}},  // keypad 0 with Num Lock off
      {"\x1b[57427~", {true, 12, 76, 0, 0}},
      {"\x1b[1;1E", {true, 12, 76, 0, 0}},
      {"\x1b[1078;1;1078u", {true, 186, 39, 0xA6, 0}},            // ж
      {"\x1b[1078:1046;2;1046u", {true, 186, 39, 0x86, kShift}},  // Ж
      {"\x1b[1078:1046:59;2u", {true, 186, 39, 0x86, kShift}},
      {"\x1b[D", {true, 37, 75, 0, E}},
      {"\x1b[1;1:3D", {false, 37, 75, 0, E}},
      {"\x1b[1;129D", {true, 37, 75, 0, E | kNum}},
      {"\x1b[1;1:2A", {true, 38, 72, 0, E}},  // repeat
      {"\x1b[H", {true, 36, 71, 0, E}},
      {"\x1b[3;5:3~", {false, 46, 83, 0, E | kLCtrl}},
      {"\x1b[P", {true, 112, 59, 0, 0}},
      {"\x1b[57441;2u", {true, 16, 42, 0, kShift}},
      {"\x1b[57441;1:3u", {false, 16, 42, 0, 0}},
      {"\x1b[57447;2u", {true, 16, 54, 0, kShift}},
      {"\x1b[57448;5u", {true, 17, 29, 0, E | kRCtrl}},
      {"\x1b[57358;65u", {true, 20, 58, 0, kCaps}},
  };
  for (const KittyCase& c : kCases) {
    EXPECT_EQ(decode_kitty(c.bytes), std::vector<Rec>{c.rec}) << c.bytes + 1;
  }
}

TEST(KeyDecoderKitty, DroppedKeys) {
  static constexpr const char* kDropped[] = {
      "\x1b[233u",       // é: not in code page 866
      "\x1b[57376u",     // F13
      "\x1b[57445;17u",  // Hyper
      "\x1b[u",
      "\x1b[;5u",
      "\x1b[55296u",
      "\x1b[97;1:4u",
      "\x1b[1114112::97;1;97u",  // past U+10FFFF, with a base key and a text
  };
  for (const char* bytes : kDropped) EXPECT_TRUE(decode_kitty(bytes).empty()) << bytes + 1;
}

// Hold Alt, type 6 and 5 on the keypad with Num Lock on, release Alt.
TEST(KeyDecoderKitty, AltKeypadCompositionRecords) {
  constexpr std::uint32_t kAltNum = kLAlt | kNum;
  EXPECT_EQ(decode_kitty("\x1b[57443;131u"
                         "\x1b[57405;131u\x1b[57405;131:3u"
                         "\x1b[57404;131u\x1b[57404;131:3u"
                         "\x1b[57443;129:3u"),
            (std::vector<Rec>{
                {true, 18, 56, 0, kAltNum},
                {true, 102, 77, '6', kAltNum},
                {false, 102, 77, '6', kAltNum},
                {true, 101, 76, '5', kAltNum},
                {false, 101, 76, '5', kAltNum},
                {false, 18, 56, 0, kNum},
            }));
}

TEST(KeyDecoderKitty, RightAltAndAltGrAreReportedAsAConsoleDoes) {
  EXPECT_EQ(decode_kitty("\x1b[57449;3u\x1b[57405;3u\x1b[57449;1:3u\x1b[57405;3u"),
            (std::vector<Rec>{
                {true, 18, 56, 0, E | kRAlt},
                {true, 102, 77, '6', kRAlt},
                {false, 18, 56, 0, E},
                {true, 102, 77, '6', kLAlt},
            }));
  // AltGr+q on a German layout gives '@': right Alt with left Ctrl, an
  // ordinary character for the key reader.
  EXPECT_EQ(decode_kitty("\x1b[57453u\x1b[113;1;64u\x1b[57453;1:3u"),
            (std::vector<Rec>{
                {true, 18, 56, 0, E | kRAlt | kLCtrl},
                {true, 81, 16, '@', kRAlt | kLCtrl},
                {false, 18, 56, 0, E},
            }));
}

TEST(KeyDecoderKitty, WithoutEventReportsAKeyIsPressAndRelease) {
  EXPECT_EQ(decode("\x1b[13;5u"), tap(13, 28, 10, kLCtrl));
  EXPECT_EQ(decode("\x1b[27;5;13~"), tap(13, 28, 10, kLCtrl));  // modifyOtherKeys
  EXPECT_EQ(decode("\x1b[27;2;9~"), tap(9, 15, 9, kShift));
  EXPECT_EQ(decode("\x1b[27;5;115~"), tap(83, 31, 19, kLCtrl));
  // An explicit event still makes one record.
  EXPECT_EQ(decode("\x1b[1;1:3D"), (std::vector<Rec>{{false, 37, 75, 0, E}}));
}

TEST(KeyDecoderKitty, Win32InputModeRecordsPassThrough) {
  EXPECT_EQ(decode("\x1b[65;30;65;1;16;1_\x1b[65;30;97;0;0;1_\x1b[18;56;0;0;32;1_"),
            (std::vector<Rec>{
                {true, 65, 30, 'A', kShift},
                {false, 65, 30, 'a', 0},
                {false, 18, 56, 0, kNum},
            }));
  EXPECT_EQ(decode("\x1b[186;39;1046;1;16;1_"), (std::vector<Rec>{{true, 186, 39, 0x86, kShift}}));
  EXPECT_TRUE(decode("\x1b[65;30;233;1;0;1_").empty());  // é
  EXPECT_TRUE(decode("\x1b[70000;30;0;1;0;1_").empty());
  // The largest key and scan codes a record holds still pass.
  EXPECT_EQ(decode("\x1b[65535;65535;0;1;0;1_"), (std::vector<Rec>{{true, 65535, 65535, 0, 0}}));
}

TEST(KeyDecoderReplies, RepliesAreTakenOutOfTheKeyStream) {
  KeyDecoder decoder;
  EXPECT_EQ(decode(decoder, "a\x1b[?27ub\x1b[?64;1;2c\x1b[?9001;2$y\x1b[?2026;0$y"),
            tap(65, 30, 'a') + tap(66, 48, 'b'));
  EXPECT_EQ(decoder.take_kitty_flags(), 27u);
  EXPECT_EQ(decoder.take_kitty_flags(), std::nullopt);
  EXPECT_TRUE(decoder.take_device_attributes());
  EXPECT_FALSE(decoder.take_device_attributes());
  // However many features they list: fourteen here, a 10 among them; with
  // a second intermediate they are no answer.
  EXPECT_TRUE(decode(decoder, "\x1b[?65;1;2;6;9;15;16;17;18;21;22;28;29;10c").empty());
  EXPECT_TRUE(decoder.take_device_attributes());
  EXPECT_TRUE(decode(decoder, "\x1b[?65;1 !c").empty());
  EXPECT_FALSE(decoder.take_device_attributes());
  const std::optional<platform::terminal::ModeReport> mode = decoder.take_mode_report();
  ASSERT_TRUE(mode.has_value());  // the later report wins
  EXPECT_EQ(mode->mode, 2026);
  EXPECT_EQ(mode->value, 0);
  EXPECT_TRUE(mode->dec_private);
  // An ANSI mode's report has no '?'.
  EXPECT_TRUE(decode(decoder, "\x1b[4;2$y").empty());
  const std::optional<platform::terminal::ModeReport> ansi = decoder.take_mode_report();
  ASSERT_TRUE(ansi.has_value());
  EXPECT_EQ(ansi->mode, 4);
  EXPECT_EQ(ansi->value, 2);
  EXPECT_FALSE(ansi->dec_private);
  // One intermediate at most: with two it is no report.
  EXPECT_TRUE(decode(decoder, "\x1b[4;1$$y").empty());
  EXPECT_FALSE(decoder.take_mode_report().has_value());
}

TEST(KeyDecoderReplies, CursorReportOnlyWhileOneIsAwaited) {
  KeyDecoder decoder;
  decoder.expect_cursor_report(true);
  EXPECT_TRUE(decode(decoder, "\x1b[1;2R").empty());
  const std::optional<platform::terminal::CursorReport> report = decoder.take_cursor_report();
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->row, 1);
  EXPECT_EQ(report->column, 2);
  // The request is answered: the same bytes are Shift+F3 again.
  EXPECT_EQ(decode(decoder, "\x1b[1;2R"), tap(114, 61, 0, kShift));
  EXPECT_TRUE(decode(decoder, "\x1b[24;80R").empty());
  EXPECT_EQ(decoder.take_cursor_report(), std::nullopt);
  // The DEC form cannot be a key and is always a report.
  EXPECT_TRUE(decode(decoder, "\x1b[?24;80;1R").empty());
  const std::optional<platform::terminal::CursorReport> dec = decoder.take_cursor_report();
  ASSERT_TRUE(dec.has_value());
  EXPECT_EQ(dec->row, 24);
  EXPECT_EQ(dec->column, 80);
  // The largest value a parameter may have is still a number.
  EXPECT_TRUE(decode(decoder, "\x1b[?9999999;1;1R").empty());
  const std::optional<platform::terminal::CursorReport> largest = decoder.take_cursor_report();
  ASSERT_TRUE(largest.has_value());
  EXPECT_EQ(largest->row, 9999999);
  EXPECT_EQ(largest->column, 1);
}

}  // namespace
}  // namespace key_decoder_test
