/*
 * Compares the renderer's output byte for byte with the escape sequences expected for a change
 * from one small grid to another. Each case gives the grid on screen, the grid wanted, the
 * cursor's final place and what is known of the terminal beforehand; render appends to a string
 * and updates that knowledge. A last test fills the grid with costly cells to check the output
 * against the capacity bound.
 */
#include "platform/posix/screen/renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::posix {
namespace {

constexpr int kW = 4;
constexpr int kH = 2;

struct Put {
  int x, y;
  std::uint8_t ch;
  std::uint16_t attr = 7;
  Page page = Page::kCp866;
};

// Cells not named stay never-written, which the renderer does not draw. The index is row by row,
// so {0, 1} lands in cell 4; x must stay below 4 and y below 2, as nothing checks them.
std::vector<Cell> grid(std::initializer_list<Put> puts) {
  std::vector<Cell> cells(kW * kH);
  for (const Put& p : puts) cells[p.y * kW + p.x] = Cell{p.ch, p.page, true, p.attr};
  return cells;
}

GridView view(const std::vector<Cell>& cells) { return {kW, kH, cells}; }

struct RenderCase {
  const char* name;
  std::vector<Cell> shown;
  std::vector<Cell> wanted;
  Coord cursor;
  TerminalState term;
  std::string bytes;
};

// Cursor known at the top left and attribute known to be 7, so a case starting here needs neither
// an opening move nor a colour sequence.
const TerminalState kHome{true, 0, 0, true, 7};

TEST(Renderer, WritesExactlyTheBytesForEachChange) {
  // Moves are one-based, row first: cursor {2, 1} becomes 2;3. In an attribute the low four bits
  // are the foreground and the high four the background, so 0x1F gives 97;44. The cursor is hidden
  // when a move precedes a glyph, and line wrap is switched off when the last column is drawn.
  const std::vector<RenderCase> cases = {
      {"nothing changed", grid({{1, 0, 'A'}}), grid({{1, 0, 'A'}}), {0, 0}, kHome, ""},
      {"cursor move only", grid({}), grid({}), {2, 1}, kHome, "\x1b[2;3H"},
      {"one changed cell", grid({}), grid({{1, 0, 'A'}}), {0, 0}, kHome,
       "\x1b[?25l\x1b[1;2HA\x1b[1;1H\x1b[?25h"},
      {"a run needs no moves", grid({}), grid({{0, 0, 'A'}, {1, 0, 'B'}}), {2, 0}, kHome,
       "AB"},
      {"attribute change, then back to the start colours", grid({}),
       grid({{0, 0, 'A', 0x1F}, {1, 0, 'B', 0x1F}, {2, 0, 'C', 0x30}, {3, 0, 'D'}}), {0, 1}, kHome,
       "\x1b[?7l\x1b[0;97;44mAB\x1b[0;30;46mC\x1b[0mD\x1b[?7h\x1b[2;1H"},
      {"bright background", grid({}), grid({{0, 0, 'x', 0xC9}}), {1, 0}, kHome,
       "\x1b[0;94;101mx"},
      {"attribute 7 is the terminal's default colours", grid({}), grid({{0, 0, 'A'}}), {1, 0},
       TerminalState{true, 0, 0, true, 0x1F}, "\x1b[0mA"},
      {"control byte drawn as its glyph", grid({}), grid({{0, 0, 0x01}, {1, 0, 0x0D}}), {2, 0},
       kHome, "\xe2\x98\xba\xe2\x99\xaa"},
      {"cyrillic through 866 and 1251", grid({}),
       grid({{0, 0, 0x8C}, {1, 0, 0xCC, 7, Page::kCp1251}, {2, 0, 0xCC, 7, Page::kAsciiOnly}}),
       {3, 0}, kHome, "\xd0\x9c\xd0\x9c\xef\xbf\xbd"},
      {"never-written cells are never drawn", grid({{0, 0, 'A'}}), std::vector<Cell>(kW * kH),
       {0, 0}, kHome, ""},
      {"unknown terminal starts with CUP and SGR", grid({}), grid({{0, 0, 'A'}}), {1, 0},
       TerminalState{}, "\x1b[?25l\x1b[1;1H\x1b[0mA\x1b[?25h"},
      {"last column is followed by a CUP", grid({}), grid({{3, 0, 'A'}, {0, 1, 'B'}}), {1, 1},
       kHome, "\x1b[?25l\x1b[?7l\x1b[1;4HA\x1b[2;1HB\x1b[?7h\x1b[?25h"},
      {"a cell redrawn in a new attribute", grid({{0, 0, 'A'}}), grid({{0, 0, 'A', 0x30}}),
       {1, 0}, kHome, "\x1b[0;30;46mA"},
      // Backspace's echo: one cell left of the cursor blanked, the cursor
      // back on it.
      {"a blank left of the cursor", grid({{0, 0, 'A'}}), grid({{0, 0, ' '}}), {0, 0},
       TerminalState{true, 1, 0, true, 7}, "\x1b[?25l\x1b[1;1H \x1b[1;1H\x1b[?25h"},
  };
  for (const RenderCase& c : cases) {
    TerminalState term = c.term;
    std::string out;
    render(view(c.shown), view(c.wanted), c.cursor, term, out);
    EXPECT_EQ(out, c.bytes) << c.name;
    // The next render trusts this state, so it must match where the bytes left the cursor, even
    // when the case began with an unknown terminal.
    EXPECT_TRUE(term.cursor_known) << c.name;
    EXPECT_EQ(term.x, c.cursor.X) << c.name;
    EXPECT_EQ(term.y, c.cursor.Y) << c.name;
  }
}

TEST(Renderer, FullScreenStaysWithinTheReservedCapacity) {
  std::vector<Cell> shown(kW * kH);
  std::vector<Cell> wanted(kW * kH);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // A row has an even number of cells, so the colours alternate across the row break too.
    // Neither attribute is the default 7, and the block glyph takes three bytes in UTF-8.
    wanted[i] = Cell{0xDB, Page::kCp866, true, static_cast<std::uint16_t>(i % 2 ? 0xFE : 0x01)};
  }
  TerminalState term;
  std::string out;
  render(view(shown), view(wanted), {3, 1}, term, out);
  EXPECT_LE(out.size(), render_capacity(wanted.size()));
  // Every cell alternates colours, so each one carries its own SGR.
  std::size_t sgr = 0;
  // The semicolon keeps a plain reset, which ends in m right after the 0, out of the count.
  for (std::size_t p = out.find("\x1b[0;"); p != std::string::npos; p = out.find("\x1b[0;", p + 1)) {
    ++sgr;
  }
  EXPECT_EQ(sgr, wanted.size());
}

}  // namespace
}  // namespace platform::posix
