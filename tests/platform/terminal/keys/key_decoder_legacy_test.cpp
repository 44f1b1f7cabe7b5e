// Bytes of legacy terminals (xterm, rxvt, the Linux VT, tmux) and the key
// records they make.
#include <string>

#include "tests/platform/terminal/keys/key_decoder_test_util.h"

namespace key_decoder_test {
namespace {

struct KeyCase {
  const char* bytes;
  int vk;
  int scan;
  int ch;
  std::uint32_t state;
};

std::string show(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == 0x1B)
      out += "ESC ";
    else if (c < 0x20 || c >= 0x7F)
      out += "\\x" + std::string{"0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 15]} + " ";
    else
      out += c;
  }
  return out;
}

void expect_taps(const KeyCase* begin, const KeyCase* end) {
  for (const KeyCase* c = begin; c != end; ++c) {
    EXPECT_EQ(decode(c->bytes), tap(c->vk, c->scan, c->ch, c->state)) << show(c->bytes);
  }
}

TEST(KeyDecoderLegacy, PlainBytesAndControlKeys) {
  static constexpr KeyCase kCases[] = {
      {"a", 65, 30, 'a', 0},        {"A", 65, 30, 'A', kShift},    {"5", 53, 6, '5', 0},
      {" ", 32, 57, ' ', 0},        {"*", 56, 9, '*', kShift},     {"/", 191, 53, '/', 0},
      {"\r", 13, 28, 13, 0},        {"\n", 13, 28, 13, 0},  // Ctrl+J, alacritty's keypad Enter
      {"\t", 9, 15, 9, 0},          {"\x7f", 8, 14, 8, 0},         {"\x08", 8, 14, 8, 0},
      {"\x13", 83, 31, 19, kLCtrl}, {"\x19", 89, 21, 25, kLCtrl},  {"\x1a", 90, 44, 26, kLCtrl},
      {"\x01", 65, 30, 1, kLCtrl},  {"\x1d", 221, 27, 29, kLCtrl},
  };
  expect_taps(std::begin(kCases), std::end(kCases));
}

// A line feed from the keyboard is the Enter key, record for record as CR
// makes it; Ctrl+Enter is told apart only where the terminal reports it as
// such, and keeps a console's character 10.
TEST(KeyDecoderLegacy, LineFeedIsEnterAndCtrlEnterOnlyWhereReported) {
  struct Case {
    const char* bytes;
    bool modify_other_keys;
    unsigned kitty_flags;
    std::vector<Rec> records;
  };
  const std::vector<Rec> enter = decode("\r");
  ASSERT_EQ(enter, tap(13, 28, 13, 0));
  const Case kCases[] = {
      {"\n", false, 0, enter},
      {"\n", true, 0, enter},   // xterm with modifyOtherKeys: Ctrl+J still LF
      {"\n", false, 1, enter},  // kitty's disambiguate flag alone
      {"1\n", false, 0, tap(49, 2, '1') + enter},
      {"\x1b\n", false, 0, tap(13, 28, 13, kLAlt)},  // Alt+Enter, as ESC CR
      {"\x1b[13;5u", false, 1, tap(13, 28, 10, kLCtrl)},
      {"\x1b[27;5;13~", true, 0, tap(13, 28, 10, kLCtrl)},
      {"\x1b[13;5u\n", false, 1, tap(13, 28, 10, kLCtrl) + enter},
  };
  for (const Case& c : kCases) {
    KeyDecoder decoder;
    decoder.set_modify_other_keys(c.modify_other_keys);
    decoder.set_kitty_flags(c.kitty_flags);
    EXPECT_EQ(decode(decoder, c.bytes), c.records) << show(c.bytes);
  }
}

TEST(KeyDecoderLegacy, CursorAndEditingKeysInEverySpelling) {
  static constexpr KeyCase kCases[] = {
      {"\x1b[A", 38, 72, 0, E},  {"\x1bOA", 38, 72, 0, E},  {"\x1b[B", 40, 80, 0, E},
      {"\x1bOB", 40, 80, 0, E},  {"\x1b[C", 39, 77, 0, E},  {"\x1bOC", 39, 77, 0, E},
      {"\x1b[D", 37, 75, 0, E},  {"\x1bOD", 37, 75, 0, E},  {"\x1b[H", 36, 71, 0, E},
      {"\x1bOH", 36, 71, 0, E},  {"\x1b[1~", 36, 71, 0, E}, {"\x1b[7~", 36, 71, 0, E},
      {"\x1b[F", 35, 79, 0, E},  {"\x1bOF", 35, 79, 0, E},  {"\x1b[4~", 35, 79, 0, E},
      {"\x1b[8~", 35, 79, 0, E}, {"\x1b[2~", 45, 82, 0, E}, {"\x1b[3~", 46, 83, 0, E},
      {"\x1b[5~", 33, 73, 0, E}, {"\x1b[6~", 34, 81, 0, E}, {"\x1b[Z", 9, 15, 9, kShift},
  };
  expect_taps(std::begin(kCases), std::end(kCases));
}

TEST(KeyDecoderLegacy, FunctionKeysInEverySpelling) {
  static constexpr KeyCase kCases[] = {
      {"\x1bOP", 112, 59, 0, 0},   {"\x1b[11~", 112, 59, 0, 0},      {"\x1b[[A", 112, 59, 0, 0},
      {"\x1b[P", 112, 59, 0, 0},   {"\x1bOQ", 113, 60, 0, 0},        {"\x1b[12~", 113, 60, 0, 0},
      {"\x1b[[B", 113, 60, 0, 0},  {"\x1bOR", 114, 61, 0, 0},        {"\x1b[13~", 114, 61, 0, 0},
      {"\x1b[[C", 114, 61, 0, 0},  {"\x1bOS", 115, 62, 0, 0},        {"\x1b[14~", 115, 62, 0, 0},
      {"\x1b[[D", 115, 62, 0, 0},  {"\x1b[15~", 116, 63, 0, 0},      {"\x1b[[E", 116, 63, 0, 0},
      {"\x1b[17~", 117, 64, 0, 0}, {"\x1b[18~", 118, 65, 0, 0},      {"\x1b[19~", 119, 66, 0, 0},
      {"\x1b[20~", 120, 67, 0, 0}, {"\x1b[21~", 121, 68, 0, 0},      {"\x1b[23~", 122, 87, 0, 0},
      {"\x1b[24~", 123, 88, 0, 0}, {"\x1b[25~", 114, 61, 0, kShift},  // VT220 F13 = the Linux VT's
                                                                      // Shift+F3
  };
  expect_taps(std::begin(kCases), std::end(kCases));
}

TEST(KeyDecoderLegacy, ModifierParametersAndRxvtForms) {
  static constexpr KeyCase kCases[] = {
      {"\x1b[1;2A", 38, 72, 0, E | kShift},
      {"\x1b[1;5D", 37, 75, 0, E | kLCtrl},
      {"\x1b[1;3C", 39, 77, 0, E | kLAlt},
      {"\x1b[1;8P", 112, 59, 0, kShift | kLAlt | kLCtrl},
      {"\x1b[15;2~", 116, 63, 0, kShift},
      {"\x1b[3;5~", 46, 83, 0, E | kLCtrl},
      {"\x1b[1;2R", 114, 61, 0, kShift},   // Shift+F3 while no cursor report is awaited
      {"\x1b[5D", 37, 75, 0, E | kLCtrl},  // very old xterm
      {"\x1bO2P", 112, 59, 0, kShift},
      {"\x1bO1;2P", 112, 59, 0, kShift},
      {"\x1b[7$", 36, 71, 0, E | kShift},
      {"\x1b[3^", 46, 83, 0, E | kLCtrl},
      {"\x1b[2@", 45, 82, 0, E | kLCtrl | kShift},
      {"\x1b[a", 38, 72, 0, E | kShift},
      {"\x1bOd", 37, 75, 0, E | kLCtrl},
  };
  expect_taps(std::begin(kCases), std::end(kCases));
}

TEST(KeyDecoderLegacy, EscapePrefixIsLeftAlt) {
  static constexpr KeyCase kCases[] = {
      {"\x1bx", 88, 45, 'x', kLAlt},
      {"\x1b"
       "A",
       65, 30, 'A', kShift | kLAlt},
      {"\x1b\x7f", 8, 14, 8, kLAlt},
      {"\x1b\r", 13, 28, 13, kLAlt},
      {"\x1b\x1b[A", 38, 72, 0, E | kLAlt},
      {"\x1b\x1bOP", 112, 59, 0, kLAlt},
      {"\x1b\x1b", 27, 1, 27, kLAlt},
      {"\x1b\xd0\x96", 186, 39, 0x86, kShift | kLAlt},
  };
  expect_taps(std::begin(kCases), std::end(kCases));
  // Two ESCs before a plain key: Escape, then Alt with the key.
  EXPECT_EQ(decode("\x1b\x1bx"), tap(27, 1, 27) + tap(88, 45, 'x', kLAlt));
}

TEST(KeyDecoderLegacy, ApplicationKeypad) {
  static constexpr KeyCase kCases[] = {
      {"\x1bOp", 96, 82, '0', 0},  {"\x1bOq", 97, 79, '1', 0},  {"\x1bOu", 101, 76, '5', 0},
      {"\x1bOy", 105, 73, '9', 0}, {"\x1bOo", 111, 53, '/', E}, {"\x1bOM", 13, 28, 13, E},
      {"\x1bOj", 106, 55, '*', 0}, {"\x1bOk", 107, 78, '+', 0}, {"\x1bOm", 109, 74, '-', 0},
      {"\x1bOn", 110, 83, '.', 0}, {"\x1b[E", 12, 76, 0, 0},    {"\x1b[G", 12, 76, 0, 0},
  };
  expect_taps(std::begin(kCases), std::end(kCases));
}

TEST(KeyDecoderLegacy, Utf8BecomesCodePage866) {
  static constexpr KeyCase kCases[] = {
      {"\xd0\x96", 186, 39, 0x86, kShift},  // Ж, on the ; key of the Russian layout
      {"\xd0\xb6", 186, 39, 0xA6, 0},       // ж
      {"\xd1\x91", 192, 41, 0xF1, 0},       // ё
      {"\xd0\xb0", 70, 33, 0xA0, 0},        // а
      {"\xe2\x84\x96", 0, 0, 0xFC, 0},      // №
      {"\xe2\x94\x80", 0, 0, 0xC4, 0},      // ─
  };
  expect_taps(std::begin(kCases), std::end(kCases));
}

TEST(KeyDecoderLegacy, DroppedWholeAndTheNextKeySurvives) {
  static constexpr const char* kDropped[] = {
      "\xc3\xa9",          // é: code page 866 lacks it
      "\xe2\x82\xac",      // €
      "\xf0\x9f\x98\x80",  // an emoji
      "\xc3",              // a lead byte cut short
      "\x80", "\xbf", "\xc0\xaf",
      "\xff",                  // stray continuation, overlong, invalid
      "\xe0\x80\x80",          // overlong three-byte form
      "\xed\xa0\x80",          // a surrogate
      "\xf4\x90\x80\x80",      // past U+10FFFF
      "\xc1\xbf",              // overlong two-byte form
      "\xf0\x80\x80\x80",      // overlong four-byte form
      "\xed\xbf\xbf",          // a low surrogate
      "\xf8\x88\x80\x80\x80",  // a five-byte form
      "\xfe",
      "\xe2\x84",      // three bytes cut short after two
      "\xf0\x9f\x98",  // four cut short after three
      // C1 controls typed as characters (U+0080..U+009F): never a sequence's
      // start (U+009B is CSI, U+0090 DCS), never typed into the reply.
      "\xc2\x80", "\xc2\x85", "\xc2\x9b", "\xc2\x90", "\xc2\x9f",
      "\x1b\xc2\x9b",  // with Alt
      "\x9b",          // an 8-bit CSI is no UTF-8
      "\x90",
      "\x1b[99~",                 // unknown key number
      "\x1b[1;2X",                // unknown final
      "\x1b[1;2;3;4;5;6;7;8;9A",  // too many fields
      "\x1b[99999999999A",        // a value too large
      "\x1b[1;2:9A",              // unknown event type
      "\x1b[2;1R",                // a cursor report nobody asked for
      "\x1b[?1;2X",
      "\x1b[>1;10;0c",  // unknown reply, secondary attributes
      "\x1b[<0;10;5M",  // a mouse report
      "\x1b[1!A", "\x1b[1!!A",
      "\x1b[!1A",  // intermediates where no key has them
      "\x1bOz",
      "\x1bO123456789P",  // unknown SS3 final, SS3 too long
      "\x1b[[Z",          // not a Linux VT function key
  };
  for (const char* bytes : kDropped) {
    EXPECT_EQ(decode(std::string(bytes) + "b"), tap(66, 48, 'b')) << show(bytes);
  }
  // What follows a C1 CSI, typed or 8-bit, is keys, not a sequence's rest.
  for (const char* csi : {"\xc2\x9b", "\x9b"}) {
    EXPECT_EQ(decode(std::string(csi) + "2A"), tap(50, 3, '2') + tap(65, 30, 'A', kShift))
        << show(csi);
  }
}

TEST(KeyDecoderLegacy, AnInterruptedSequenceGivesWayToTheInterruptingByte) {
  EXPECT_EQ(decode("\x1b[12\x01"), tap(65, 30, 1, kLCtrl));
  EXPECT_EQ(decode("\x1b[1;2\x1b[B"), tap(40, 80, 0, E));
  EXPECT_EQ(decode("\x1b[1\xd0\x96"), tap(186, 39, 0x86, kShift));
  EXPECT_EQ(decode("\xd0"
                   "a"),
            tap(65, 30, 'a'));
  EXPECT_EQ(decode("\xe2\x84\x1b[A"), tap(38, 72, 0, E));
}

TEST(KeyDecoderLegacy, OverlongSequenceIsSkippedToItsFinalByte) {
  const std::string digits(3 * KeyDecoder::kMaxSequence, '1');
  EXPECT_EQ(decode("\x1b[" + digits + ";5A" + "b"), tap(66, 48, 'b'));
  KeyDecoder decoder;
  decoder.feed(bytes_of("\x1b[" + digits), 0);
  EXPECT_LE(decoder.held_bytes(), KeyDecoder::kMaxSequence);
}

}  // namespace
}  // namespace key_decoder_test
