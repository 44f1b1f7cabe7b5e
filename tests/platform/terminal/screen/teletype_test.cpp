/*
 * Feeds small character grids to a Teletype and compares the bytes it puts out exactly. A Grid is
 * filled by chained calls, and its view goes to print with a cursor position and a GlyphBytes
 * table. Between prints the Teletype remembers what it has written and whether a line is still
 * open, so a result depends on the calls before it. The size given to reset has to match the
 * grid's, or print writes nothing.
 */
#include "platform/terminal/screen/teletype.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::terminal {
namespace {

constexpr int kWidth = 12;
constexpr int kHeight = 8;
constexpr std::uint16_t kCyan = 0x37;

struct Grid {
  std::vector<Cell> cells = std::vector<Cell>(static_cast<std::size_t>(kWidth * kHeight));

  // Nothing is clipped: cells lie row after row, so a text running past column 11 continues in the
  // next row, and one past the last row would write outside the vector. Callers keep x plus the
  // length within kWidth.
  Grid& text(int x, int y, std::string_view s, std::uint16_t attr = 7) {
    for (char c : s) {
      cells[static_cast<std::size_t>(y * kWidth + x++)] =
          Cell{static_cast<std::uint8_t>(c), Page::kCp866, true, attr};
    }
    return *this;
  }
  // The row written blank in attr, as a window's clear leaves it.
  Grid& clear(int y, std::uint16_t attr = 7) {
    for (int x = 0; x < kWidth; ++x) {
      cells[static_cast<std::size_t>(y * kWidth + x)] = Cell{' ', Page::kCp866, true, attr};
    }
    return *this;
  }
  GridView view() const { return {kWidth, kHeight, cells}; }
};

// The change is a plain function pointer, so the lambdas in the table can't capture anything; all
// they work on is the grid passed in.
struct Step {
  const char* name;
  void (*change)(Grid&);
  Coord cursor;
  std::string bytes;
};

// A drill as it reaches the teletype, one present after another: what each
// present writes, in lines, each text in its column, with the cursor's row
// last and left open.
TEST(Teletype, WritesWhatChangesAsLinesInReadingOrder) {
  // The steps build on each other and can't be reordered or dropped singly. A trailing blank is
  // held back until something follows it: "Count? " goes out as "Count?", and the 3 in column 7
  // then brings the blank of column 6 along as " 3". A leading line end closes the line an earlier
  // step left open.
  const Step steps[] = {
      {"nothing written yet", [](Grid&) {}, {0, 0}, ""},
      {"the prompt, the cursor behind it",
       [](Grid& g) { g.text(0, 0, "Count? "); },
       {7, 0},
       "Count?"},
      {"a digit typed: only the digit, blank included",
       [](Grid& g) { g.text(7, 0, "3"); },
       {8, 0},
       " 3"},
      {"Enter: the cursor moves, nothing changes", [](Grid&) {}, {0, 1}, ""},
      {"the example: the other rows first, top to bottom, then the cursor's",
       [](Grid& g) {
         // Row 0 is still open, so a line end comes first. Rows 2 and 6 follow, each ended, and
         // row 4 comes last because the cursor is there, although it lies above row 6. The cleared
         // cells around the texts add no lines.
         g.clear(2, kCyan).clear(4, kCyan).text(2, 2, "Q", kCyan).text(2, 4, "3*4=", kCyan);
         g.text(1, 6, "Hint");
       },
       {6, 4},
       "\r\n  Q\r\n Hint\r\n  3*4="},
      {"the reply typed", [](Grid& g) { g.text(6, 4, "12", kCyan); }, {8, 4}, "12"},
      {"a colour alone changes nothing", [](Grid& g) { g.text(2, 2, "Q", 0x1E); }, {8, 4}, ""},
      {"a character taken back: the row again on a line of its own",
       [](Grid& g) { g.text(7, 4, " ", kCyan); },
       {7, 4},
       "\r\n  3*4=1"},
      {"the verdict, the cursor behind it",
       [](Grid& g) { g.text(2, 5, "Right", kCyan); },
       {7, 5},
       "\r\n  Right"},
      {"the next example: an unchanged heading is not repeated; the open row turned blank",
       [](Grid& g) {
         // Only the grid as it stands at the print counts: Q is wiped and put back in between, so
         // row 2 compares equal and stays silent, while row 4 goes from 3*4=1 to 5*6= and is
         // written anew.
         g.clear(2, kCyan).clear(4, kCyan).clear(5, kCyan);
         g.text(2, 2, "Q", kCyan).text(2, 4, "5*6=", kCyan);
       },
       {6, 4},
       "\r\n  5*6="},
      {"text put before the open line's end: a new line",
       [](Grid& g) { g.text(1, 4, "*", kCyan); },
       {6, 4},
       "\r\n *5*6="},
      {"the results below, the cursor in the last row",
       [](Grid& g) { g.text(0, 7, "Grade 5"); },
       {7, 7},
       "\r\nGrade 5"},
      {"another row turned blank: the open line stays open",
       [](Grid& g) { g.clear(2, kCyan); },
       {7, 7},
       ""},
      {"the open row turned blank: its stale line is ended",
       [](Grid& g) { g.clear(7); },
       {0, 7},
       "\r\n"},
      {"a text again where it stood before the blank: written again",
       [](Grid& g) { g.text(2, 2, "Q", kCyan); },
       {0, 7},
       "  Q\r\n"},
      {"a line of one character, open", [](Grid& g) { g.text(0, 3, "7"); }, {1, 3}, "7"},
      {"lengthened by one: just the new character",
       [](Grid& g) { g.text(1, 3, "2"); },
       {2, 3},
       "2"},
  };
  // One Teletype and one grid serve all steps; making them inside the loop would lose the memory
  // that the expected bytes rely on.
  Teletype tty;
  tty.reset(kWidth, kHeight);
  Grid grid;
  for (const Step& step : steps) {
    step.change(grid);
    std::string out;
    tty.print(grid.view(), step.cursor, out, GlyphBytes::utf8());
    EXPECT_EQ(out, step.bytes) << step.name;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << step.name;
    // The bound is asked for 96 cells, 12 by 8, and must cover the line ends of a single print as
    // well as its glyphs.
    EXPECT_LE(out.size(), Teletype::capacity(grid.cells.size())) << step.name;
  }
  ASSERT_TRUE(tty.line_open());
  std::string end;
  tty.end_line(end);
  // The second call finds no open line and must leave the string as it is.
  tty.end_line(end);
  EXPECT_EQ(end, "\r\n") << "an open line is ended once";
  EXPECT_FALSE(tty.line_open());
}

// Every glyph in the character set's bytes; a control byte a table might
// hold (an escape among them) never goes out, nor do C0 glyphs as bytes.
TEST(Teletype, WritesGlyphsAndNeverAControlByte) {
  struct Case {
    const char* name;
    std::uint8_t ch;
    std::string_view set_bytes;  // empty: UTF-8's table as it is
    std::string bytes;
  };
  // 0x1F and the space sit on either side of the limit: the first is replaced by a question mark,
  // the second goes out. 0x7F is replaced too, while 0xCC passes as a letter.
  const Case cases[] = {
      {"a Cyrillic letter in UTF-8", 0x8C, {}, "\xd0\x9c"},
      {"the C0 glyph of ESC's byte in UTF-8", 0x1B, {}, "\xe2\x86\x90"},
      {"an escape put in the table", 'x', "\x1b", "?"},
      {"a delete put in the table", 'x', "\x7f", "?"},
      {"a single-byte set's letter", 0x8C, "\xcc", "\xcc"},
      {"a space put in the table is printable", 'x', " ", " "},
      {"a unit separator put in the table", 'x', "\x1f", "?"},
  };
  for (const Case& c : cases) {
    GlyphBytes glyphs;
    // The table is made anew for each case, so a replaced glyph can't leak into the next one.
    if (!c.set_bytes.empty()) glyphs.set(Page::kCp866, c.ch, c.set_bytes);
    Grid grid;
    grid.cells[0] = Cell{c.ch, Page::kCp866, true, 7};
    Teletype tty;
    tty.reset(kWidth, kHeight);
    std::string out;
    // The cursor is in row 3 and the glyph in row 0, so the glyph's line is ended at once; hence
    // the line end added to every expected result.
    tty.print(grid.view(), {0, 3}, out, glyphs);
    EXPECT_EQ(out, c.bytes + "\r\n") << c.name;
  }
}

TEST(Teletype, AGridOfAnotherSizeIsNotWritten) {
  Teletype tty;
  // A reset forgets what was printed and the line left open.
  tty.reset(kWidth, kHeight);
  std::string before;
  // The temporary Grid lives until the end of this statement, long enough for print to read its
  // view.
  tty.print(Grid().text(0, 0, "open").view(), {4, 0}, before, GlyphBytes::utf8());
  ASSERT_TRUE(tty.line_open());
  // One row fewer than the grid has: 7 against 8, so the print below must add nothing.
  tty.reset(kWidth, kHeight - 1);
  EXPECT_FALSE(tty.line_open());
  Grid grid;
  grid.text(0, 0, "x");
  std::string out;
  tty.print(grid.view(), {1, 0}, out, GlyphBytes::utf8());
  EXPECT_EQ(out, "");
  tty.reset(kWidth, kHeight);
  // The same grid and the same still empty string are used again; only the size given to reset
  // differs, so the x can come from this call alone.
  tty.print(grid.view(), {1, 0}, out, GlyphBytes::utf8());
  EXPECT_EQ(out, "x");
}

}  // namespace
}  // namespace platform::terminal
