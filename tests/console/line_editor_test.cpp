// The line editor: what a scripted run of keys leaves in the stream's
// buffer and on the headless screen.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/crt.h"
#include "console/keyboard.h"
#include "keyboard_records.h"
#include "platform/console_screen.h"
#include "platform/files.h"
#include "platform/headless/testing.h"
#include "streams/textrec.h"

namespace {

using namespace keyboard_test;
using platform::testing::attr_at;
using platform::testing::char_at;
using platform::testing::cursor;
using platform::testing::queued_input;

// Black text on a cyan background. It differs from 7, the attribute the headless cells start with,
// so a test can tell an echoed cell from one the editor never wrote.
constexpr std::uint8_t kCyan = 0x30;

// A test queues its key records first and then calls edit(), which runs CrtRead over them in the
// same thread. The queue therefore has to hold something that ends the line (an Enter, or Ctrl+Z
// with CheckEOF) or be closed with end_input() before edit() is called.
class LineEditor : public ::testing::Test {
 protected:
  // The table tests also call this by hand before each case, so whatever a case can change on the
  // screen, in Keyboard or in Crt has to be reset here. BufPos and BufEnd of line_ are not reset
  // and carry over from the case before.
  void SetUp() override {
    platform::testing::use_headless();
    Keyboard = {};
    Crt = {};
    // The tests pass their own record line_ to CrtRead, but the input handle is set in the global
    // Text.Input.
    Text.Input.Handle = platform::GetStdHandle(platform::kStdInputHandle);
    line_.BufSize = kTextBufSize;
    line_.BufPtr = line_.Buffer;
    // 20 columns by 3 rows, away from the screen's corner, so mixing up window and screen
    // coordinates shows.
    set_window(11, 6, 30, 8);
    Crt.TextAttr = kCyan;
  }
  // Text is not restored here; a test that attaches the streams clears it itself.
  void TearDown() override { Keyboard = {}; }

  // Window edges and the starting cursor, absolute and 1-based.
  static void set_window(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2) {
    // These are plain fields: nothing is cleared or painted, so the cells of the window keep
    // attribute 7 until something is written there.
    Crt.WindMinX = x1;
    Crt.WindMinY = y1;
    Crt.WindMaxX = x2;
    Crt.WindMaxY = y2;
    Crt.CurrX = x1;
    Crt.CurrY = y1;
    // The editor starts a line at the console's cursor, so setting CurrX and CurrY alone would not
    // place the echo.
    SetScreenCursor(x1, y1);
  }

  // Runs the editor over what is queued; the buffer's valid bytes.
  std::string edit() {
    // CrtRead reports success with 0, rewinds BufPos to the start and leaves the number of valid
    // bytes in BufEnd. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_EQ(CrtRead(line_), 0);
    EXPECT_EQ(line_.BufPos, 0);
    return std::string(reinterpret_cast<const char*>(line_.BufPtr),
                       static_cast<std::size_t>(line_.BufEnd));
  }

  // The cells of one window row (0-based within the window), as bytes.
  static std::string window_row(int row) {
    std::string text;
    // Window edges are 1-based and char_at is 0-based: with the default window, row 0 is read from
    // cells (10, 5) to (29, 5).
    for (std::uint32_t x = Crt.WindMinX; x <= Crt.WindMaxX; ++x) {
      text.push_back(static_cast<char>(
          char_at(static_cast<int>(x) - 1, static_cast<int>(Crt.WindMinY) - 1 + row)));
    }
    // Trailing blanks go, leading ones stay. On a blank row find_last_not_of gives npos, which
    // wraps to 0 when 1 is added, so the whole string is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  TextRec line_{};
  Watchdog guard_;
};

// Expected results leave out what the cases share: line is given without its closing CR LF, and
// first_row without trailing blanks.
struct EditCase {
  const char* name;
  void (*script)();  // the keys before the closing Enter
  const char* line;
  const char* first_row;
};

TEST_F(LineEditor, EditingKeys) {
  const EditCase cases[] = {
      {"Backspace on an empty line", [] { tap(kBackspace); }, "", ""},
      {"Backspace at the end",
       [] {
         type_text("12");
         tap(kBackspace);
       },
       "1", "1"},
      {"Ctrl+S acts as Backspace",
       [] {
         type_text("12");
         tap(kCtrlS);
       },
       "1", "1"},
      {"Backspace after Left does nothing",
       [] {
         // Left puts the position at 1 of 2. Backspace deletes only at the end of the line, so
         // nothing changes here.
         type_text("12");
         type({kLeft, kBackspace});
       },
       "12", "12"},
      {"Backspace after Home does nothing",
       [] {
         type_text("12");
         type({kHome, kBackspace});
       },
       "12", "12"},
      {"typing after Left overwrites",
       [] {
         // Two Lefts take the position from 3 to 1, where the 9 replaces the 2. Nothing is
         // inserted, so the length stays 3.
         type_text("123");
         type({kLeft, kLeft});
         type_text("9");
       },
       "193", "193"},
      {"Left reaches the first character and stops there",
       [] {
         type_text("12");
         type({kLeft, kLeft, kLeft});
         type_text("9");
       },
       "92", "92"},
      {"Home and End keep the line",
       [] {
         type_text("abc");
         type({kHome, kEnd});
       },
       "abc", "abc"},
      {"Home then End move the position",
       [] {
         type_text("abc");
         tap(kHome);
         type_text("X");
         tap(kEnd);
         type_text("Y");
       },
       "XbcY", "XbcY"},
      {"Right steps over the line and stops at its end",
       [] {
         // Home and Right give position 1, X replaces b and moves on to 2, the next Right reaches
         // 3, the end, and the last one has no effect. The d is then appended.
         type_text("abc");
         type({kHome, kRight});
         type_text("X");
         type({kRight, kRight});
         type_text("d");
       },
       "aXcd", "aXcd"},
      {"Escape in the middle of a line",
       [] {
         type_text("12345");
         type({kLeft, kLeft, kEscape});
         type_text("7");
       },
       "7", "7"},
      {"Escape without a character (Wine's console) clears the line",
       [] {
         type_text("9");
         tap(Key{27, 1, 0, 0});
         type_text("3");
       },
       "3", "3"},
      {"Ctrl+Y in the middle of a line",
       [] {
         type_text("12345");
         type({kHome, kRight, kCtrlY});
         type_text("8");
       },
       "8", "8"},
      {"ignored special keys",
       [] {
         type_text("1");
         type({kUp, kF1, kDel, kShiftTab, kAltA, kF11});
         type_text("2");
       },
       "12", "12"},
      {"modifiers alone",
       [] {
         type({kShiftKey, kCtrlKey, kAltKey, kCapsLock});
         type_text("3");
       },
       "3", "3"},
      {"keypad slash",
       [] {
         type_text("1");
         tap(kKeypadSlash);
         type_text("2");
       },
       "1/2", "1/2"},
      {"Alt 6 5 types A",
       [] {
         alt_compose({6, 5});
       },
       "A", "A"},
      {"Alt 8 acts as Backspace",
       [] {
         type_text("12");
         // The editor goes by the character code and not by the key: a composed 8 deletes like
         // Backspace, and 27 below clears like Escape.
         alt_compose({8});
       },
       "1", "1"},
      {"Alt 2 7 clears the line",
       [] {
         type_text("12");
         alt_compose({2, 7});
       },
       "", ""},
      {"Alt 2 5 6 types nothing",
       [] {
         type_text("4");
         // 256 is one more than a byte can hold; the line must stay as it was.
         alt_compose({2, 5, 6});
       },
       "4", "4"},
      {"Ctrl+Z ignored without Keyboard.CheckEOF",
       [] {
         type_text("1");
         tap(kCtrlZ);
         type_text("2");
       },
       "12", "12"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Googletest runs SetUp once per test, not per case; without this call the screen and cursor
    // of the previous case would remain.
    SetUp();
    c.script();
    tap(kEnter);
    EXPECT_EQ(edit(), std::string(c.line) + "\r\n");
    EXPECT_EQ(window_row(0), c.first_row);
    // Enter's echo moves the cursor down but writes nothing visible on the next row.
    EXPECT_EQ(window_row(1), "");
    EXPECT_EQ(cursor().X, 10);  // the Enter echo: left edge, one row down
    EXPECT_EQ(cursor().Y, 6);
    EXPECT_EQ(queued_input(), 1u);  // the release of Enter
  }
}

struct EndCase {
  const char* name;
  void (*script)();
  // A tap queues a press and a release. Keypad Enter and Shift+Enter leave their own release plus
  // the two records of the closing Enter, 3 in all; the composed 13 leaves nothing of its own, so
  // 2.
  std::uint32_t left_queued;  // the closing Enter, and a key's release
};

TEST_F(LineEditor, OtherKeysThatEndTheLine) {
  const EndCase cases[] = {
      {"keypad Enter", [] { tap(kKeypadEnter); }, 3},
      {"Shift+Enter", [] { tap(kShiftEnter); }, 3},
      {"Alt 1 3",
       [] {
         alt_compose({1, 3});
       },
       2},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    type_text("5");
    c.script();
    tap(kEnter);  // stays queued when the line ended before it
    EXPECT_EQ(edit(), "5\r\n");
    EXPECT_EQ(queued_input(), c.left_queued);
    EXPECT_EQ(cursor().Y, 6);
  }
}

TEST_F(LineEditor, BackspaceOnAnEmptyLineEchoesNothing) {
  type({kBackspace, kCtrlS, kEnter});
  EXPECT_EQ(edit(), "\r\n");
  // Cell (10, 5), 0-based, is the window's top left corner at column 11, row 6.
  EXPECT_EQ(char_at(10, 5), ' ');
  EXPECT_EQ(attr_at(10, 5), 7);  // a blank echo would have taken the window's colours
}

TEST_F(LineEditor, EnterOnAnEmptyLineGivesCrLf) {
  tap(kEnter);
  EXPECT_EQ(edit(), "\r\n");
  EXPECT_EQ(line_.BufEnd, 2);
  EXPECT_EQ(cursor().X, 10);
  EXPECT_EQ(cursor().Y, 6);
}

TEST_F(LineEditor, EnterOnTheLastRowScrollsTheWindow) {
  for (const char* text : {"top", "mid", "last"}) {
    // Fills the three rows. Code 13 returns to the left edge and 10 goes one row down; the 10 is
    // left out on the last row, where it would scroll the window before the editor runs.
    for (const char* p = text; *p != '\0'; ++p) WriteChar(static_cast<std::uint8_t>(*p));
    WriteChar(13);
    if (Crt.CurrY < Crt.WindMaxY) WriteChar(10);
  }
  SetScreenCursor(Crt.WindMinX + 4, Crt.WindMaxY);
  tap(kEnter);
  EXPECT_EQ(edit(), "\r\n");
  EXPECT_EQ(window_row(0), "mid");
  EXPECT_EQ(window_row(1), "last");
  EXPECT_EQ(window_row(2), "");
  EXPECT_EQ(cursor().X, 10);
  // Still the window's last row, 8 counted from 1: the contents moved up instead of the cursor
  // moving down.
  EXPECT_EQ(cursor().Y, 7);
}

TEST_F(LineEditor, LineHoldsAtMost254Characters) {
  set_window(1, 1, 80, 25);
  // 254 characters and the closing CR LF make the 256 bytes that BufEnd shows below. On 80 columns
  // they fill three rows (240) and 14 cells of the fourth.
  for (int i = 0; i < 254; ++i) tap(chr('x'));
  type({chr('y'), kKeypadSlash, chr('z')});  // dropped: no echo, no change
  tap(kEnter);
  const std::string line = edit();
  EXPECT_EQ(line, std::string(254, 'x') + "\r\n");
  EXPECT_EQ(line_.BufEnd, 256);
  EXPECT_EQ(platform::testing::row_text(2), std::string(80, 'x'));
  EXPECT_EQ(platform::testing::row_text(3).substr(0, 15), std::string(14, 'x') + " ");
  EXPECT_EQ(platform::testing::screen_text().find_first_of("yz/"), std::string::npos);
}

TEST_F(LineEditor, FullLineStillTakesEditingKeys) {
  set_window(1, 1, 80, 25);
  for (int i = 0; i < 254; ++i) tap(chr('x'));
  // The y is dropped at 254, Backspace makes room and z takes the last place. Two Lefts lead to
  // position 252, where w replaces an x: overwriting needs no free place. On screen that is column
  // 252 - 240 = 12 of the fourth row.
  type({chr('y'), kBackspace, chr('z'), kLeft, kLeft, chr('w'), kEnter});
  EXPECT_EQ(edit(), std::string(252, 'x') + "wz\r\n");
  EXPECT_EQ(platform::testing::row_text(3).substr(12, 3), "wz ");
}

TEST_F(LineEditor, CtrlZWithCheckEofEndsTheLineSilently) {
  Keyboard.CheckEOF = true;
  type_text("1");
  tap(kCtrlZ);
  tap(kEnter);
  // The end mark 0x1A is stored as the last byte, with no CR LF after it and no echo.
  EXPECT_EQ(edit(), "1\x1a");
  EXPECT_EQ(queued_input(), 3u);  // the release of Ctrl+Z and the Enter
  EXPECT_EQ(window_row(0), "1");
  EXPECT_EQ(cursor().X, 11);
  EXPECT_EQ(cursor().Y, 5);
}

TEST_F(LineEditor, EchoTakesTheWindowColours) {
  for (const char* p = "5*6="; *p != '\0'; ++p) WriteChar(static_cast<std::uint8_t>(*p));
  // Brings the console's cursor to where WriteChar stopped, since the reply is echoed from there.
  SetScreenCursor(Crt.CurrX, Crt.CurrY);
  type_text("30");
  tap(kEnter);
  EXPECT_EQ(edit(), "30\r\n");
  EXPECT_EQ(window_row(0), "5*6=30");
  EXPECT_EQ(attr_at(14, 5), kCyan);
  EXPECT_EQ(attr_at(15, 5), kCyan);
  EXPECT_EQ(attr_at(16, 5), 7);  // the console's own attribute, untouched
}

TEST_F(LineEditor, CtrlEnterIsAStoredLineFeed) {
  type_text("ab");
  tap(kCtrlEnter);
  type_text("c");
  tap(kEnter);
  EXPECT_EQ(edit(), "ab\nc\r\n");
  EXPECT_EQ(window_row(0), "ab");
  // The line feed goes down without returning to the left edge, so c lands under the column after
  // b.
  EXPECT_EQ(window_row(1), "  c");
}

TEST_F(LineEditor, BackspaceAtAWrappedRowsLeftEdge) {
  set_window(11, 6, 15, 8);
  type_text("abcdef");
  // The first Backspace removes f and puts the cursor at the left edge of the second row. The
  // second shortens the buffer to abcd, but the cursor does not climb to the row above, so X is
  // echoed where f was.
  type({kBackspace, kBackspace});
  type_text("X");
  tap(kEnter);
  EXPECT_EQ(edit(), "abcdX\r\n");
  EXPECT_EQ(window_row(0), "abcde");  // the removed e stays on screen
  EXPECT_EQ(window_row(1), "X");
}

TEST_F(LineEditor, LeftAtAWrappedRowsLeftEdgeMovesOnlyThePosition) {
  set_window(11, 6, 15, 8);
  type_text("abcdef");
  // The position goes from 6 to 4 while the cursor stops at the left edge after one step. Y
  // therefore replaces e in the buffer but covers f on the screen.
  type({kLeft, kLeft});
  type_text("Y");
  tap(kEnter);
  EXPECT_EQ(edit(), "abcdYf\r\n");
  EXPECT_EQ(window_row(0), "abcde");
  EXPECT_EQ(window_row(1), "Y");
}

TEST_F(LineEditor, EachLineStartsAtTheConsoleCursor) {
  // Crt.CurrX stays at 11; the nine blanks before ab (columns 11 to 19) show that the console's
  // cursor decides.
  SetScreenCursor(20, 6);
  type_text("ab");
  tap(kEnter);
  EXPECT_EQ(edit(), "ab\r\n");
  type_text("c");
  tap(kEnter);
  EXPECT_EQ(edit(), "c\r\n");
  EXPECT_EQ(window_row(0), "         ab");
  EXPECT_EQ(window_row(1), "c");
}

// The echo of a code page 866 byte shows its Cyrillic letter whatever page
// the console had; that page is back afterwards.
TEST_F(LineEditor, EchoesInTheTextCodePageAndRestoresTheConsoles) {
  platform::SetConsoleOutputCP(1251);
  tap(Key{'F', 33, 0xA0, 0});  // "а" in code page 866, a no-break space in 1251
  tap(kEnter);
  EXPECT_EQ(edit(), "\xA0\r\n");
  // Two bytes, because row_text gives UTF-8 and a Cyrillic letter takes two there; the ten blanks
  // before it take one each.
  EXPECT_EQ(platform::testing::row_text(5).substr(10, 2), "а");
  EXPECT_EQ(platform::GetConsoleOutputCP(), 1251u);
}

// Input attached as the driver's initialisation attaches it: a blank line
// makes the number reader call the editor again.
TEST_F(LineEditor, NumberReplyThroughInput) {
  Text = {};
  AssignCrt(Text.Input);
  Reset(Text.Input);
  ASSERT_EQ(Text.InOutRes, 0);
  // Clearing Text dropped the handle that SetUp had stored, so it is set again.
  Text.Input.Handle = platform::GetStdHandle(platform::kStdInputHandle);
  tap(kEnter);
  type_text(" 42");
  tap(kEnter);
  std::int32_t value = 0;
  read_text_sint(Text.Input, value);
  EXPECT_EQ(Text.InOutRes, 0);
  EXPECT_EQ(value, 42);
  // Takes the rest of the reply, its CR LF, from the buffer without asking the editor for another
  // line; the queue holds no more key presses.
  readln_end(Text.Input);
  EXPECT_EQ(queued_input(), 1u);
  EXPECT_EQ(window_row(1), " 42");
  // TearDown resets only Keyboard, so the attached stream would otherwise reach the next test.
  Text = {};
}

// At the end of the input the editor hands over what was typed and stops
// waiting; the next line is an empty buffer, which the streams take as the
// end of the input, so a number read there is 0 without an error.
TEST_F(LineEditor, EndOfInputHandsOverTheUnfinishedLine) {
  type_text("12");
  tap(kLeft);
  // The keys already queued are still handled first; the end is met after them.
  platform::testing::end_input();
  EXPECT_EQ(edit(), "12");
  EXPECT_EQ(window_row(0), "12");
  EXPECT_EQ(cursor().X, 11);  // where the editing left it
  // Reading again after the end still succeeds with 0 and gives no bytes, not even a CR LF.
  EXPECT_EQ(edit(), "");
}

TEST_F(LineEditor, NumberReadAtTheEndOfTheInputIsZero) {
  Text = {};
  AssignCrt(Text.Input);
  Reset(Text.Input);
  Text.Input.Handle = platform::GetStdHandle(platform::kStdInputHandle);
  type_text("7");
  tap(kEnter);
  platform::testing::end_input();
  std::int32_t value = 0;
  read_text_sint(Text.Input, value);
  readln_end(Text.Input);
  EXPECT_EQ(value, 7);
  for (int i = 0; i < 2; ++i) {
    // A value the reader must overwrite, so that the 0 below cannot be a leftover.
    value = 99;
    read_text_sint(Text.Input, value);
    readln_end(Text.Input);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Text.InOutRes, 0);
  }
  Text = {};
}

TEST(LineEditorStream, CrtReturnDoesNothing) {
  TextRec t{};
  // Two bytes are still unread (5 - 3); CrtReturn must not drop them.
  t.BufPos = 3;
  t.BufEnd = 5;
  EXPECT_EQ(CrtReturn(t), 0);
  EXPECT_EQ(t.BufPos, 3);
  EXPECT_EQ(t.BufEnd, 5);
}

}  // namespace
