/*
 * Checks the in-memory console behind the Win32-style calls. Each test starts with a buffer of 10
 * by 4 cells and the cursor at (2, 1), works on it through handle 1 for output or 0 for input, and
 * then looks at the result through the testing helpers or the calls themselves. The console is
 * shared state, so a second use_headless() within a test replaces all of it. Positions are
 * 0-based, and rectangles include their right and bottom edges.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/console_input.h"
#include "platform/console_screen.h"
#include "platform/files.h"
#include "platform/headless/testing.h"

namespace platform {
namespace {

constexpr Handle kOut = 1;
constexpr Handle kIn = 0;

class HeadlessConsole : public ::testing::Test {
 protected:
  void SetUp() override { testing::use_headless({.width = 10, .height = 4, .cursor = {2, 1}}); }

  // A failed assertion here leaves only this helper; the calling test is marked failed but goes
  // on.
  static void write(std::string_view bytes) {
    std::uint32_t n = 0;
    ASSERT_TRUE(WriteFile(kOut, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &n));
    ASSERT_EQ(n, bytes.size());
  }
};

TEST_F(HeadlessConsole, ScreenBufferInfoReportsTheModel) {
  testing::use_headless(
      {.width = 10, .height = 4, .cursor = {2, 1}, .attribute = 0x1E, .visible = {0, 1, 9, 3}});
  ScreenBufferInfo info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(kOut, &info));
  EXPECT_EQ(info.dwSize.X, 10);
  EXPECT_EQ(info.dwSize.Y, 4);
  EXPECT_EQ(info.dwCursorPosition.X, 2);
  EXPECT_EQ(info.dwCursorPosition.Y, 1);
  EXPECT_EQ(info.wAttributes, 0x1E);
  EXPECT_EQ(info.srWindow.Top, 1);
  EXPECT_EQ(info.srWindow.Bottom, 3);
  // With no visible part given, the window is the whole buffer, so its last column is 9 and its
  // last row 3.
  testing::use_headless({.width = 10, .height = 4});
  ASSERT_TRUE(GetConsoleScreenBufferInfo(kOut, &info));
  EXPECT_EQ(info.srWindow.Left, 0);
  EXPECT_EQ(info.srWindow.Top, 0);
  EXPECT_EQ(info.srWindow.Right, 9);
  EXPECT_EQ(info.srWindow.Bottom, 3);
}

TEST_F(HeadlessConsole, CallsOnAnyOtherHandleFailAndChangeNothing) {
  testing::FakeFile file;
  for (Handle h : {Handle{0}, Handle{2}, testing::add_fake_file(file), kInvalidHandle}) {
    ScreenBufferInfo info{};
    // A marker value: a refused call must leave the count alone.
    std::uint32_t n = 77;
    EXPECT_FALSE(GetConsoleScreenBufferInfo(h, &info));
    EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
    EXPECT_FALSE(SetConsoleCursorPosition(h, {0, 0}));
    EXPECT_FALSE(FillConsoleOutputCharacterA(h, 'x', 5, {0, 0}, &n));
    EXPECT_EQ(n, 77u);
  }
  // Four blank rows: trailing blanks are dropped and newlines stand only between rows.
  EXPECT_EQ(testing::screen_text(), "\n\n\n");
  EXPECT_EQ(testing::cursor().X, 2);
}

TEST_F(HeadlessConsole, CursorOutsideTheBufferIsRefused) {
  // Columns run from 0 to 9, so 10 is the first one refused.
  EXPECT_FALSE(SetConsoleCursorPosition(kOut, {10, 0}));
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  EXPECT_FALSE(SetConsoleCursorPosition(kOut, {0, -1}));
  EXPECT_TRUE(SetConsoleCursorPosition(kOut, {9, 3}));
  EXPECT_EQ(testing::cursor().X, 9);
  EXPECT_EQ(testing::cursor().Y, 3);
}

TEST_F(HeadlessConsole, CellCallsWriteBytesAndAttributesSeparately) {
  std::uint32_t n = 0;
  // The cells hold code page 866 bytes; row_text() gives them back as UTF-8, hence the Cyrillic
  // letters below.
  ASSERT_TRUE(WriteConsoleOutputCharacterA(kOut, "\x8c\xae", 2, {8, 0}, &n));
  EXPECT_EQ(n, 2u);
  const std::uint16_t attr = 0x3E;
  ASSERT_TRUE(WriteConsoleOutputAttribute(kOut, &attr, 1, {9, 0}, &n));
  EXPECT_EQ(testing::row_text(0), "        Мо");
  EXPECT_EQ(testing::char_at(9, 0), 0xAE);
  // Writing characters leaves the attributes as they were, here the default 7.
  EXPECT_EQ(testing::attr_at(8, 0), 7);
  EXPECT_EQ(testing::attr_at(9, 0), 0x3E);
  ASSERT_TRUE(FillConsoleOutputAttribute(kOut, 0x30, 30, {5, 3}, &n));
  EXPECT_EQ(n, 5u);  // the buffer ends after five cells
  // A fill runs on past the row's end: one cell at (9, 1), then two at the start of row 2.
  ASSERT_TRUE(FillConsoleOutputCharacterA(kOut, '#', 3, {9, 1}, &n));
  EXPECT_EQ(testing::screen_text(), "        Мо\n         #\n##\n");
}

TEST_F(HeadlessConsole, ScrollLikeTheDriversRemoveLine) {
  for (std::int16_t y = 0; y < 4; ++y) {
    std::uint32_t n = 0;
    FillConsoleOutputCharacterA(kOut, static_cast<char>('a' + y), 10, {0, y}, &n);
  }
  // The window columns 3-6, rows 1-3 loses its first row.
  const SmallRect scroll{2, 1, 5, 3};
  // The clip takes in row 0, where the first moved row lands; from row 1 on, that row would be
  // lost. Columns 2 to 5 move up by one, and the vacated cells of row 3 get the fill.
  const SmallRect clip{2, 0, 5, 3};
  const CharInfo fill{' ', 0x30};
  ASSERT_TRUE(ScrollConsoleScreenBufferA(kOut, &scroll, &clip, {2, 0}, &fill));
  EXPECT_EQ(testing::screen_text(), "aabbbbaaaa\nbbccccbbbb\nccddddcccc\ndd    dddd");
  EXPECT_EQ(testing::attr_at(2, 3), 0x30);
  EXPECT_EQ(testing::attr_at(1, 3), 7);
}

TEST_F(HeadlessConsole, WriteFileToTheConsoleLandsAtTheCursorAndIsCaptured) {
  testing::use_headless({.width = 10, .height = 3, .cursor = {2, 1}, .attribute = 0x1F});
  // "Runtime" starts at the cursor, column 2 of row 1. On row 2 the backspace steps back onto the
  // b, so c replaces it and leaves "ac"; the bell draws nothing.
  write("Runtime\r\nab\bc\x07");
  std::uint32_t n = 0;
  // Handle 2 is captured apart from the output and does not show on the screen.
  ASSERT_TRUE(WriteFile(2, "err", 3, &n));
  EXPECT_EQ(testing::take_stdout(), "Runtime\r\nab\bc\x07");
  EXPECT_EQ(testing::take_stdout(), "");
  EXPECT_EQ(testing::take_stderr(), "err");
  EXPECT_EQ(testing::screen_text(), "\n  Runtime\nac");
  EXPECT_EQ(testing::attr_at(2, 1), 0x1F);
  EXPECT_EQ(testing::cursor().X, 2);
  EXPECT_EQ(testing::cursor().Y, 2);
  // The line feed on the bottom row scrolls once and returns to column 0. Ten digits fill the row,
  // and the eleventh wraps and scrolls again, which leaves "ac" on top.
  write("\n12345678901");  // wraps, then scrolls the whole buffer
  EXPECT_EQ(testing::screen_text(), "ac\n1234567890\n1");
}

TEST_F(HeadlessConsole, StandardHandlesAreConsoleDevices) {
  std::uint32_t mode = 0;
  EXPECT_TRUE(GetConsoleMode(kOut, &mode));
  EXPECT_TRUE(GetConsoleMode(kIn, &mode));
  // Standard error is a character device, yet it has no console mode.
  EXPECT_FALSE(GetConsoleMode(2, &mode));
  for (Handle h : {Handle{0}, Handle{1}, Handle{2}}) EXPECT_EQ(GetFileType(h), kFileTypeChar);
  char buf[4];
  std::uint32_t n = 9;
  EXPECT_TRUE(ReadFile(kIn, buf, 4, &n));
  EXPECT_EQ(n, 0u);
}

TEST_F(HeadlessConsole, OutputCodePageIsKeptAndSettable) {
  EXPECT_EQ(GetConsoleOutputCP(), 866u);
  EXPECT_EQ(GetACP(), 1251u);
  EXPECT_TRUE(SetConsoleOutputCP(1251));
  EXPECT_EQ(GetConsoleOutputCP(), 1251u);
  // Code page 0 is refused, and the one set before stays in force.
  EXPECT_FALSE(SetConsoleOutputCP(0));
  EXPECT_EQ(GetConsoleOutputCP(), 1251u);
  testing::use_headless();
  EXPECT_EQ(GetConsoleOutputCP(), 866u);
}

TEST_F(HeadlessConsole, InputRecordsComeOutInOrder) {
  std::uint32_t count = 9;
  ASSERT_TRUE(GetNumberOfConsoleInputEvents(kIn, &count));
  EXPECT_EQ(count, 0u);
  InputRecord rec{};
  std::uint32_t read = 9;
  // Reading an empty queue succeeds with zero records instead of blocking, so callers must check
  // the count.
  ASSERT_TRUE(ReadConsoleInputA(kIn, &rec, 1, &read));
  EXPECT_EQ(read, 0u);
  for (std::uint8_t c : {'4', '2'}) {
    InputRecord r{};
    r.EventType = kKeyEvent;
    r.KeyEvent.bKeyDown = 1;
    r.KeyEvent.AsciiChar = c;
    testing::push_input(r);
  }
  EXPECT_EQ(testing::queued_input(), 2u);
  Sleep(60000);  // returns at once: input is waiting
  ASSERT_TRUE(GetNumberOfConsoleInputEvents(kIn, &count));
  EXPECT_EQ(count, 2u);
  ASSERT_TRUE(ReadConsoleInputA(kIn, &rec, 1, &read));
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(rec.KeyEvent.AsciiChar, '4');
  ASSERT_TRUE(ReadConsoleInputA(kIn, &rec, 1, &read));
  EXPECT_EQ(rec.KeyEvent.AsciiChar, '2');
  EXPECT_EQ(testing::queued_input(), 0u);
  // The output handle has no input queue, even though it is a console.
  EXPECT_FALSE(GetNumberOfConsoleInputEvents(kOut, &count));
}

}  // namespace
}  // namespace platform
