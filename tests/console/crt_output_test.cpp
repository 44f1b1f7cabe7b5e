// Character output through Output: cells, control characters, wrap and
// scroll inside the window, CrtWrite's code page, RemoveLine.
#include <cstdint>
#include <string>
#include <vector>

#include "crt_fixture.h"

namespace {

using crt_test::CrtTest;
namespace pt = platform::testing;

// The raw bytes of cells [x, x + width) on rows [y, y + height).
std::vector<std::string> block(int x, int y, int width, int height) {
  // Read cell by cell and not through row_text, whose UTF-8 makes byte offsets and columns agree
  // only for ASCII. Coordinates count from 0, one less than those given to Window.
  std::vector<std::string> rows;
  for (int r = y; r < y + height; ++r) {
    std::string row;
    for (int c = x; c < x + width; ++c) row += static_cast<char>(pt::char_at(c, r));
    rows.push_back(row);
  }
  return rows;
}

// The window is 21 columns by 7 rows, so GotoXY(21, 7) is its last cell, (49, 10) counted from 0.
// Writing there wraps and scrolls without waiting for another byte, which is why Z is checked on
// row 9 and the cursor at the start of the emptied row 10.
TEST_F(CrtTest, ByteInTheBottomRightCellScrollsTheWindowAtOnce) {
  paint('.', 0x07);
  Window(30, 5, 50, 11);
  TextBackground(3);
  ClrScr();
  GotoXY(1, 2);
  write("second");
  GotoXY(21, 7);
  write("Z");

  EXPECT_EQ(pt::row_text(4).substr(29, 6), "second");  // moved up from row 2
  EXPECT_EQ(pt::char_at(49, 9), 'Z');                  // right end of the last-but-one row
  for (int x = 29; x <= 49; ++x) {
    EXPECT_EQ(pt::char_at(x, 10), ' ');
    // The row scrolled in takes the current attribute: background 3 with foreground 7 is 0x37.
    EXPECT_EQ(pt::attr_at(x, 10), 0x37);
  }
  expect_cursor(29, 10);
  EXPECT_EQ(pt::row_text(3), std::string(80, '.'));
  EXPECT_EQ(pt::row_text(11), std::string(80, '.'));
  EXPECT_EQ(pt::char_at(28, 9), '.');
  EXPECT_EQ(pt::char_at(50, 9), '.');
}

TEST_F(CrtTest, ControlCharactersMoveTheWritePosition) {
  struct Case {
    const char* name;
    std::uint8_t goto_x, goto_y;
    std::string text;
    std::vector<std::string> rows;  // the 10 x 4 window afterwards
    int cursor_x, cursor_y;         // 0-based, absolute
  };
  const std::string blank(10, ' ');
  // Window cell (1, 1) is (10, 2) on the screen. In the last case p goes to column 12, LF scrolls
  // it up a row, q lands in column 13 and the cursor ends at (14, 5). After ten letters the wrap
  // has already happened when BS arrives, so Z opens the second row.
  const Case cases[] = {
      {"CR overwrites from the left column",
       1,
       1,
       "abcd\rXY",
       {"XYcd      ", blank, blank, blank},
       12,
       2},
      {"LF keeps the column", 1, 1, "ab\ncd", {"ab        ", "  cd      ", blank, blank}, 14, 3},
      {"CR LF starts the next row",
       1,
       1,
       "ab\r\ncd",
       {"ab        ", "cd        ", blank, blank},
       12,
       3},
      {"BS moves left without erasing, never past the left column",
       1,
       1,
       "\bab\b\bX",
       {"Xb        ", blank, blank, blank},
       11,
       2},
      {"BS never goes to the row above",
       1,
       1,
       "abcdefghij\bZ",
       {"abcdefghij", "Z         ", blank, blank},
       11,
       3},
      {"BEL writes and moves nothing", 1, 1, "a\ab", {"ab        ", blank, blank, blank}, 12, 2},
      {"tab is written like a printable byte",
       1,
       1,
       "a\tb",
       {"a\tb       ", blank, blank, blank},
       13,
       2},
      {"LF on the bottom row scrolls",
       3,
       4,
       "p\nq",
       {blank, blank, "  p       ", "   q      "},
       14,
       5},
  };
  Window(11, 3, 20, 6);
  for (const Case& c : cases) {
    ClrScr();
    GotoXY(c.goto_x, c.goto_y);
    write(c.text);
    EXPECT_EQ(block(10, 2, 10, 4), c.rows) << c.name;
    const platform::Coord at = pt::cursor();
    EXPECT_EQ(at.X, c.cursor_x) << c.name;
    EXPECT_EQ(at.Y, c.cursor_y) << c.name;
  }
}

TEST_F(CrtTest, BytesOutsideTheWindowLandWhereThePositionStands) {
  paint('.', 0x07);
  Window(30, 5, 50, 11);
  // SetScreenCursor counts from 1, so a goes to (59, 1). That is past the right edge, so the row
  // advances from 1 to 2, still above the window's top row 4.
  SetScreenCursor(60, 2);  // right of and above the window
  write("ab");
  EXPECT_EQ(pt::char_at(59, 1), 'a');
  EXPECT_EQ(pt::char_at(29, 2), 'b');  // wrapped to the window's left column, no scroll
  expect_cursor(30, 2);
}

TEST_F(CrtTest, AFullBufferOfPrintableBytesAllReachesTheScreen) {
  Window(1, 1, 10, 5);
  ClrScr();
  // Values run from 32 to 254 and start over at i = 223, which keeps control characters out.
  auto byte_of = [](int i) { return static_cast<std::uint8_t>(32 + i % 223); };
  // Filling the buffer by hand lets a single CrtWrite call meet it completely full; BufPos is the
  // count of pending bytes.
  for (int i = 0; i < kTextBufSize; ++i) Text.Output.Buffer[i] = byte_of(i);
  Text.Output.BufPos = kTextBufSize;
  CrtWrite(Text.Output);

  // 26 rows of 10 went through a 5-row window: rows 21 to 25 remain.
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 10; ++c) {
      // Byte i belongs to row i / 10: 256 bytes make 25 full rows and 6 in the next, so the last
      // row is blank from column 6, where the cursor stops.
      const int i = (21 + r) * 10 + c;
      const std::uint8_t want = i < kTextBufSize ? byte_of(i) : ' ';
      EXPECT_EQ(pt::char_at(c, r), want) << "row " << r << " col " << c;
    }
  }
  expect_cursor(6, 4);
  EXPECT_EQ(Text.Output.BufPos, 0);
}

TEST_F(CrtTest, CrtWriteRestoresTheCodePageAndShowsTheTexts) {
  // "Молодец" in code page 866.
  const std::string text = "\x8C\xAE\xAB\xAE\xA4\xA5\xE6";
  for (const std::uint32_t page : {866u, 1251u, 437u, 65001u}) {
    start({});
    platform::SetConsoleOutputCP(page);
    write(text);
    EXPECT_EQ(platform::GetConsoleOutputCP(), page);
    // The seven Cyrillic letters take 14 bytes in UTF-8.
    EXPECT_EQ(pt::row_text(0).substr(0, 14), "Молодец") << "code page " << page;
    CrtWrite(Text.Output);  // empty buffer
    EXPECT_EQ(platform::GetConsoleOutputCP(), page);
  }
}

TEST_F(CrtTest, EmptyCrtWriteDrawsNothingAndKeepsTheCursor) {
  paint('.', 0x07);
  SetScreenCursor(5, 7);
  const std::string before = pt::screen_text();
  Text.Output.BufPos = 0;
  EXPECT_EQ(CrtWrite(Text.Output), 0);
  EXPECT_EQ(pt::screen_text(), before);
  expect_cursor(4, 6);
}

TEST_F(CrtTest, RemoveLineMovesUpOnlyTheRowsBelow) {
  paint('.', 0x07);
  Window(3, 2, 8, 6);
  TextBackground(1);
  ClrScr();
  write("111111222222333333444444555555");  // wraps into the five rows; the last one scrolls
  // Five rows of six filled exactly: the wrap after the last byte scrolled once.
  EXPECT_EQ(block(2, 1, 6, 5),
            (std::vector<std::string>{"222222", "333333", "444444", "555555", "      "}));
  // Rows count from 1 within the window: 333333 goes, the filled rows below it move up and another
  // blank row comes in at the bottom.
  RemoveLine(2);
  EXPECT_EQ(block(2, 1, 6, 5),
            (std::vector<std::string>{"222222", "444444", "555555", "      ", "      "}));
  EXPECT_EQ(pt::attr_at(2, 5), 0x17);
  EXPECT_EQ(pt::row_text(0), std::string(80, '.'));
  EXPECT_EQ(pt::row_text(6), std::string(80, '.'));
  EXPECT_EQ(block(0, 1, 2, 5), std::vector<std::string>(5, ".."));
  EXPECT_EQ(block(8, 1, 1, 5), std::vector<std::string>(5, "."));
}

}  // namespace
