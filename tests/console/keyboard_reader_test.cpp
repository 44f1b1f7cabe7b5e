// The key reader: press classification, special codes, the two-call special
// key, and the Alt+keypad composition.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "keyboard_records.h"
#include "platform/files.h"
#include "platform/headless/testing.h"
#include "streams/textrec.h"

namespace {

using namespace keyboard_test;
using platform::testing::queued_input;

class KeyReader : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::use_headless();
    Keyboard = {};
    Text.Input.Handle = platform::GetStdHandle(platform::kStdInputHandle);
  }
  void TearDown() override { Keyboard = {}; }

  // Every key code the queued records make, read the way the line editor
  // reads them.
  static std::vector<int> drain() {
    std::vector<int> codes;
    while (KeyPressed()) codes.push_back(ReadKey());
    return codes;
  }

  Watchdog guard_;
};

struct PressCase {
  const char* name;
  Key key;
  std::vector<int> codes;
};

TEST_F(KeyReader, ClassifiesPresses) {
  const PressCase cases[] = {
      {"letter", chr('a'), {'a'}},
      {"Tab", kTab, {9}},
      {"Shift+Tab", kShiftTab, {0, 15}},
      {"F1, no character", kF1, {0, 59}},
      {"Left, enhanced", kLeft, {0, 75}},
      {"Del, enhanced", kDel, {0, 83}},
      {"keypad slash, enhanced with a character", kKeypadSlash, {0, 53}},
      {"keypad 7 with Num Lock", Key{103, 71, '7', 0}, {'7'}},
      {"left Alt with a letter", kAltA, {0, 30}},
      {"right Alt (AltGr) character stays ordinary", Key{'Q', 16, '@', kRAlt | kLCtrl}, {'@'}},
      {"Enter", kEnter, {13}},
      {"keypad Enter turned ordinary", kKeypadEnter, {13}},
      {"Ctrl+Enter is the character 10", kCtrlEnter, {10}},
      {"left Alt with Enter", Key{13, 28, 13, kLAlt}, {0, 166}},
      {"Ctrl+Z is a character", kCtrlZ, {26}},
      {"Cyrillic byte", Key{'F', 33, 0xA0, 0}, {0xA0}},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    Keyboard = {};
    tap(c.key);
    EXPECT_EQ(drain(), c.codes);
    EXPECT_EQ(queued_input(), 0u);
  }
}

// Wine's console reports Escape with no character; a key the line editor
// acts on is then told by its virtual-key code, and any other key without a
// character stays special.
TEST_F(KeyReader, KeysWithoutACharacterAreToldByTheirVirtualKey) {
  const PressCase cases[] = {
      {"Escape", Key{27, 1, 0, 0}, {27}},
      {"Escape with Shift", Key{27, 1, 0, kShift}, {27}},
      {"Backspace", Key{8, 14, 0, 0}, {8}},
      {"Enter without a scan code", Key{13, 0, 0, 0}, {13}},
      {"Ctrl+S", Key{'S', 31, 0, kLCtrl}, {19}},
      {"Ctrl+Y, right Ctrl", Key{'Y', 21, 0, kRCtrl}, {25}},
      {"Ctrl+Z", Key{'Z', 44, 0, kLCtrl}, {26}},
      {"S without Ctrl stays special", Key{'S', 31, 0, 0}, {0, 31}},
      {"Escape with left Alt stays special", Key{27, 1, 0, kLAlt}, {0, 1}},
      {"enhanced Enter keeps its table entry", Key{13, 28, 0, kEnh | kLCtrl}, {10}},
      {"Ctrl+Enter is still the character 10", Key{13, 28, 0, kLCtrl}, {10}},
      {"Ctrl+Backspace goes by its scan code", Key{8, 14, 0, kLCtrl}, {0, 14}},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    Keyboard = {};
    tap(c.key);
    EXPECT_EQ(drain(), c.codes);
  }
}

struct RemapCase {
  std::uint8_t scan;
  std::uint8_t state;
  int code;
  bool special;  // Keyboard.SpecialKey afterwards
};

TEST_F(KeyReader, RemapScanCodeTable) {
  constexpr std::uint8_t kAlt = 0x02, kRightAlt = 0x01, kCtrl = 0x08, kRightCtrl = 0x04, kSh = 0x10;
  const RemapCase cases[] = {
      // main row: scan in every column but Alt
      {2, 0, 2, true},
      {13, kSh, 13, true},
      {7, kCtrl, 7, true},
      {2, kAlt, 120, true},
      {13, kAlt, 131, true},
      {15, 0, 15, true},
      {15, kCtrl, 148, true},
      {15, kAlt, 15, true},
      // Enter: ordinary except with Alt
      {28, 0, 13, false},
      {28, kSh, 13, false},
      {28, kCtrl, 10, false},
      {28, kAlt, 166, true},
      {53, 0, 53, true},
      {53, kCtrl, 149, true},
      {53, kAlt, 164, true},
      {55, kSh, 55, true},
      {55, kCtrl, 150, true},
      {55, kAlt, 55, true},
      // F1 to F10
      {59, 0, 59, true},
      {68, 0, 68, true},
      {59, kSh, 84, true},
      {68, kSh, 93, true},
      {59, kCtrl, 94, true},
      {68, kCtrl, 103, true},
      {59, kAlt, 104, true},
      {68, kAlt, 113, true},
      // keypad with Alt: not digits keep their scan code, Del has its own
      {74, kAlt, 74, true},
      {78, kAlt, 78, true},
      {83, kAlt, 163, true},
      {71, kSh, 71, true},
      {83, 0, 83, true},
      // F11 and F12
      {87, 0, 133, true},
      {87, kSh, 135, true},
      {87, kCtrl, 137, true},
      {87, kAlt, 139, true},
      {88, 0, 134, true},
      {88, kSh, 136, true},
      {88, kCtrl, 138, true},
      {88, kAlt, 140, true},
      // column priority: Alt before Ctrl before Shift; either side counts
      {59, kAlt | kCtrl | kSh, 104, true},
      {59, kCtrl | kSh, 94, true},
      {59, kRightAlt, 104, true},
      {59, kRightCtrl, 94, true},
      // the state's other low bits (Num Lock 0x20, Caps Lock 0x80) choose nothing
      {59, 0xA0, 59, true},
      // any other scan code is itself, next to a row's ends too
      {29, 0, 29, true},
      {69, kSh, 69, true},
      {84, kAlt, 84, true},
      {1, kCtrl, 1, true},
      {1, kAlt, 1, true},
      {14, kAlt, 14, true},
      {100, kAlt, 100, true},
      {255, kSh, 255, true},
  };
  for (const RemapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "scan " << int(c.scan) << " state " << int(c.state));
    Keyboard.SpecialKey = true;
    EXPECT_EQ(RemapScanCode(c.scan, c.state), c.code);
    EXPECT_EQ(Keyboard.SpecialKey, c.special);
  }
}

TEST_F(KeyReader, CtrlKeypadCodes) {
  const int expected[13] = {119, 141, 132, 142, 115, 143, 116, 78, 117, 145, 118, 146, 147};
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(71 + i);
    EXPECT_EQ(CtrlKeypadKeys[i], expected[i]);
    EXPECT_EQ(RemapScanCode(static_cast<std::uint8_t>(71 + i), 0x08), expected[i]);
    EXPECT_EQ(RemapScanCode(static_cast<std::uint8_t>(71 + i), 0x04), expected[i]);
  }
}

TEST_F(KeyReader, SpecialKeyTakesTwoCallsWithoutTakingARecordBetween) {
  tap(kF11);
  tap(chr('x'));
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(queued_input(), 3u);  // the press alone was taken
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_FALSE(Keyboard.SpecialKey);
  EXPECT_EQ(Keyboard.ScanCode, 133);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(queued_input(), 3u);
  EXPECT_EQ(ReadKey(), 133);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(queued_input(), 0u);
}

TEST_F(KeyReader, ModifierKeysAloneAndOtherEventsMakeNoKey) {
  type({kShiftKey, kCtrlKey, kAltKey, kCapsLock, kNumLock, kScrollLock});
  platform::InputRecord mouse{};
  mouse.EventType = 2;
  platform::testing::push_input(mouse);
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(queued_input(), 0u);
  EXPECT_EQ(Keyboard.ScanCode, 0);
}

TEST_F(KeyReader, RepeatCountAboveOneYieldsOneKey) {
  platform::testing::push_input(record(chr('7'), true, 5));
  EXPECT_EQ(drain(), std::vector<int>{'7'});
}

// A key without a character and without a code (scan code 0) once left
// ReadKey's leading 0 alone, and the next key was read as its code: a 5
// typed after it became a keypad slash.
TEST_F(KeyReader, KeyWithoutAnyCodeDoesNotSwallowTheNextKey) {
  tap(Key{255, 0, 0, 0});
  tap(chr('5'));
  EXPECT_EQ(drain(), std::vector<int>{'5'});
}

struct ComposeCase {
  std::vector<int> digits;
  std::vector<int> codes;
};

TEST_F(KeyReader, AltKeypadComposition) {
  const ComposeCase cases[] = {
      {{6, 5}, {65}},       {{3, 0, 0}, {44}}, {{2, 5, 6}, {}},  // 256 wraps to 0: nothing
      {{0, 0, 6, 5}, {65}},                                      // leading zeros
      {{1, 3}, {13}},
  };
  for (const ComposeCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.digits));
    Keyboard = {};
    press(kAltKey);
    for (int d : c.digits) tap(alt_keypad(d));
    EXPECT_FALSE(KeyPressed());  // nothing until Alt is released
    EXPECT_TRUE(Keyboard.DoingNumChars);
    release(Key{18, 56, 0, 0});
    EXPECT_EQ(drain(), c.codes);
    EXPECT_EQ(Keyboard.DoingNumChars, c.codes.empty());
    EXPECT_EQ(Keyboard.DoingNumCode, 0);
  }
}

TEST_F(KeyReader, CompositionDigitsComeFromTheScanCodeAlone) {
  // The cursor block (enhanced) and right Alt count the same; a character
  // reported with the release of Alt is not used.
  press(Key{18, 56, 0, kRAlt});
  tap(Key{38, 72, 0, kRAlt | kEnh});  // Up = 8
  tap(Key{102, 77, '6', kRAlt});      // keypad 6 with Num Lock
  release(Key{18, 56, 'z', 0});
  EXPECT_EQ(drain(), std::vector<int>{86});
}

TEST_F(KeyReader, OtherAltKeysPassThroughAndKeepTheComposition) {
  press(kAltKey);
  tap(alt_keypad(4));
  tap(Key{109, 74, '-', kLAlt});  // keypad minus is no digit
  tap(alt_keypad(9));
  EXPECT_EQ(drain(), (std::vector<int>{0, 74}));
  EXPECT_EQ(Keyboard.DoingNumCode, 49);
  release(Key{18, 56, 0, 0});
  EXPECT_EQ(drain(), std::vector<int>{49});
}

TEST_F(KeyReader, AltReleaseWithoutCompositionIsNoKey) {
  tap(kAltKey);
  tap(kAltA);
  EXPECT_EQ(drain(), (std::vector<int>{0, 30}));
  EXPECT_FALSE(Keyboard.DoingNumChars);
}

TEST_F(KeyReader, AtTheEndOfTheInputReadKeyReturnsCtrlZInsteadOfWaiting) {
  tap(chr('5'));
  platform::testing::end_input();
  EXPECT_FALSE(key_input_ended());  // a record is still queued
  EXPECT_EQ(ReadKey(), '5');
  EXPECT_FALSE(key_input_ended());  // its release is
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(key_input_ended());
  EXPECT_EQ(ReadKey(), 26);
  EXPECT_EQ(ReadKey(), 26);
}

TEST_F(KeyReader, APendingSpecialCodeOutlivesTheEndOfTheInput) {
  tap(kF1);
  platform::testing::end_input();
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_FALSE(key_input_ended());
  EXPECT_EQ(ReadKey(), 59);
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(key_input_ended());
}

TEST_F(KeyReader, AnInputThatCannotBeReadHasEnded) {
  Text.Input.Handle = 7;  // no console input
  EXPECT_TRUE(key_input_ended());
  EXPECT_EQ(ReadKey(), 26);
}

}  // namespace
