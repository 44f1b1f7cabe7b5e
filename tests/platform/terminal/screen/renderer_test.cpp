#include "platform/terminal/screen/renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/common/cp866.h"

namespace platform::terminal {
namespace {

constexpr std::uint16_t kCyan = 0x37;  // light grey on cyan
constexpr std::uint16_t kBlue = 0x17;

// A grid of w x h cells, never written until something is put there.
struct Grid {
  int w = 4;
  int h = 2;
  std::vector<Cell> cells = std::vector<Cell>(static_cast<std::size_t>(w * h));

  Grid& put(int x, int y, std::uint8_t ch, std::uint16_t attr = 7, Page page = Page::kCp866) {
    cells[static_cast<std::size_t>(y * w + x)] = Cell{ch, page, true, attr};
    return *this;
  }
  Grid& text(int x, int y, std::string_view s, std::uint16_t attr = 7) {
    for (char c : s) put(x++, y, static_cast<std::uint8_t>(c), attr);
    return *this;
  }
  // Every cell of the rows from top to bottom written blank in attr.
  Grid& blank(int top, int bottom, std::uint16_t attr = 7) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = 0; x < w; ++x) put(x, y, ' ', attr);
    }
    return *this;
  }
  GridView view() const { return {w, h, cells}; }
};

Grid grid(int w = 4, int h = 2) { return Grid{w, h}; }

struct RenderCase {
  const char* name;
  Grid shown;
  Grid wanted;
  Coord cursor;
  TerminalState term;
  std::string bytes;
  std::vector<std::uint8_t> rows = {};  // the rows marked; empty: all
};

TerminalState at(int x, int y, std::uint16_t attr = 7) { return {true, x, y, true, attr}; }
const TerminalState kHome = at(0, 0);

TEST(Renderer, WritesExactlyTheBytesForEachChange) {
  const std::vector<RenderCase> cases = {
      {"nothing changed", grid().put(1, 0, 'A'), grid().put(1, 0, 'A'), {0, 0}, kHome, ""},
      {"cursor move only", grid(), grid(), {2, 1}, kHome, "\x1b[2;3H"},
      {"one changed cell, then CR back", grid(), grid().put(1, 0, 'A'), {0, 0}, kHome, "\x1b[CA\r"},
      {"a run needs no moves", grid(), grid().put(0, 0, 'A').put(1, 0, 'B'), {2, 0}, kHome, "AB"},
      {"colours change only where they differ; the last column turns line wrap off",
       grid(),
       grid().text(0, 0, "AB", 0x1F).put(2, 0, 'C', 0x30).put(3, 0, 'D'),
       {0, 1},
       kHome,
       "\x1b[97;44mAB\x1b[30;46mC\x1b[m\x1b[?7lD\r\n"},
      {"bright background", grid(), grid().put(0, 0, 'x', 0xC9), {1, 0}, kHome, "\x1b[94;101mx"},
      {"attribute 7 is the terminal's default colours",
       grid(),
       grid().put(0, 0, 'A'),
       {1, 0},
       at(0, 0, 0x1F),
       "\x1b[mA"},
      {"control byte drawn as its glyph",
       grid(),
       grid().put(0, 0, 0x01).put(1, 0, 0x0D),
       {2, 0},
       kHome,
       "\xe2\x98\xba\xe2\x99\xaa"},
      {"byte 0 drawn as a blank in every page",
       grid(),
       grid()
           .put(0, 0, 0x00)
           .put(1, 0, 0x00, 7, Page::kCp1251)
           .put(2, 0, 0x00, 7, Page::kAsciiOnly),
       {3, 0},
       kHome,
       "   "},
      {"cyrillic through 866 and 1251",
       grid(),
       grid()
           .put(0, 0, 0x8C)
           .put(1, 0, 0xCC, 7, Page::kCp1251)
           .put(2, 0, 0xCC, 7, Page::kAsciiOnly),
       {3, 0},
       kHome,
       "\xd0\x9c\xd0\x9c\xef\xbf\xbd"},
      {"never-written cells are never drawn", grid().put(0, 0, 'A'), grid(), {0, 0}, kHome, ""},
      {"unknown terminal starts with CUP and SGR",
       grid(),
       grid().put(0, 0, 'A'),
       {1, 0},
       TerminalState{},
       "\x1b[H\x1b[mA"},
      {"a cell in the last column: the next row by CR LF",
       grid(),
       grid().put(3, 0, 'A').put(0, 1, 'B'),
       {1, 1},
       kHome,
       "\x1b[3C\x1b[?7lA\r\nB"},
      {"a cell redrawn in a new attribute",
       grid().put(0, 0, 'A'),
       grid().put(0, 0, 'A', 0x30),
       {1, 0},
       kHome,
       "\x1b[30;46mA"},
      {"a change of background only",
       grid().put(0, 0, 'A', kBlue),
       grid().put(0, 0, 'A', kCyan),
       {1, 0},
       at(0, 0, kBlue),
       "\x1b[46mA"},
      // Backspace's echo: one cell left of the cursor blanked, the cursor
      // back on it.
      {"a blank left of the cursor",
       grid().put(0, 0, 'A'),
       grid().put(0, 0, ' '),
       {0, 0},
       at(1, 0),
       "\b \b"},
      {"a full clear",
       grid(20, 3),
       grid(20, 3).blank(0, 2),
       {0, 0},
       TerminalState{},
       "\x1b[m\x1b[2J\x1b[H"},
      {"a full clear with the first text at its top",
       grid(20, 3),
       grid(20, 3).blank(0, 2).text(0, 0, "Ab"),
       {2, 0},
       TerminalState{},
       "\x1b[m\x1b[2J\x1b[HAb"},
      {"the screen cleared below a kept row",
       grid(20, 3).text(0, 0, "keep").text(0, 1, "gone"),
       grid(20, 3).text(0, 0, "keep").blank(1, 2),
       {4, 0},
       at(4, 0),
       "\r\n\x1b[J\x1b[;5H"},
      {"a blank row tail",
       grid(20, 2).text(0, 0, "ABCDEFGHIJ"),
       grid(20, 2).blank(0, 0).text(0, 0, "ABCD"),
       {4, 0},
       at(10, 0),
       "\x1b[6D\x1b[K"},
      {"a blank run inside a row",
       grid(20, 1).text(0, 0, "0123456789ABCDEFGHIJ"),
       grid(20, 1).blank(0, 0).put(0, 0, '0').text(16, 0, "GHIJ"),
       {1, 0},
       kHome,
       "0\x1b[15X"},
      {"a blank run in the window's colours",
       grid(20, 1).blank(0, 0, kCyan).text(2, 0, "123456789", kCyan).put(15, 0, '|', kCyan),
       grid(20, 1).blank(0, 0, kCyan).put(15, 0, '|', kCyan),
       {2, 0},
       at(2, 0, kCyan),
       "\x1b[9X"},
      {"a blank tail in the window's colours",
       grid(20, 1).blank(0, 0, kCyan).text(2, 0, "1234", kCyan),
       grid(20, 1).blank(0, 0, kCyan),
       {2, 0},
       at(2, 0, kCyan),
       "\x1b[K"},
      {"a cell below in the cursor's column: CUD",
       grid(20, 5),
       grid(20, 5).put(5, 3, 'A'),
       {6, 3},
       at(5, 0),
       "\x1b[3BA"},
      {"a cell above in the cursor's column: CUU",
       grid(20, 5),
       grid(20, 5).put(5, 0, 'A'),
       {6, 0},
       at(5, 3),
       "\x1b[3AA"},
      {"one row down in the column: CUD, shorter than CR LF and the cells again",
       grid(20, 2).text(0, 1, "ab"),
       grid(20, 2).text(0, 1, "abC"),
       {3, 1},
       at(2, 0),
       "\x1b[BC"},
      {"back to near the row's start: CR and the cell before again",
       grid(20, 1).text(0, 0, "a"),
       grid(20, 1).text(0, 0, "aB"),
       {2, 0},
       at(10, 0),
       "\raB"},
      // The row in the rendition the terminal is in goes first; its blank
      // tail is priced with the move to the row drawn next, not to the
      // cursor.
      {"a kept row first, its blanks priced with the way to the next row",
       grid(20, 5).blank(0, 4).text(0, 2, "abcde", kCyan),
       grid(20, 5).blank(0, 4).text(0, 2, "XY   ", kCyan).put(0, 0, 'Q'),
       {2, 3},
       at(10, 4, kCyan),
       "\x1b[3HXY   \x1b[H\x1b[mQ\x1b[3B "},
      {"blanks just before a change are spaces that end at it",
       grid(10, 1).text(0, 0, "0123456789"),
       grid(10, 1).text(0, 0, "012345   J"),
       {6, 0},
       kHome,
       "\x1b[6C   \x1b[?7lJ\x1b[;7H"},
      {"a gap of one unchanged cell is sent again",
       grid(8, 1).text(0, 0, "abcde"),
       grid(8, 1).text(0, 0, "aXcYe"),
       {4, 0},
       kHome,
       "aXcY"},
      {"a gap of twenty is moved over",
       grid(40, 1),
       grid(40, 1).put(0, 0, 'X').put(21, 0, 'Y'),
       {22, 0},
       kHome,
       "X\x1b[20CY"},
      {"marked rows turned blank are erased with the rest of the screen",
       grid(10, 3).text(0, 0, "abc").text(0, 1, "0123456789").text(0, 2, "0123456789"),
       grid(10, 3).text(0, 0, "abc").blank(1, 2),
       {0, 0},
       kHome,
       "\r\n\x1b[J\x1b[H",
       {0, 1, 1}},
  };
  for (const RenderCase& c : cases) {
    TerminalState term = c.term;
    std::string out;
    render(c.shown.view(), c.wanted.view(), c.cursor, term, out, c.rows);
    EXPECT_EQ(out, c.bytes) << c.name;
    EXPECT_TRUE(term.cursor_known) << c.name;
    EXPECT_EQ(term.x, c.cursor.X) << c.name;
    EXPECT_EQ(term.y, c.cursor.Y) << c.name;
  }
}

// Two updates in a row, the terminal state carried from one to the next.
struct Session {
  Grid shown;
  TerminalState term;

  std::string update(const Grid& wanted, Coord cursor) {
    std::string out;
    render(shown.view(), wanted.view(), cursor, term, out);
    shown = wanted;
    return out;
  }
};

// The question window drawn, the cursor after its "=": the rendition left
// behind is the window's, so the first digit typed costs its glyph alone.
TEST(Renderer, AnEchoAfterAWindowWasDrawnIsItsGlyphAlone) {
  Session s{grid(30, 6).blank(0, 5), at(0, 0)};
  Grid window = s.shown;
  for (int y = 1; y <= 4; ++y) {
    for (int x = 5; x <= 20; ++x) window.put(x, y, ' ', kCyan);
  }
  window.text(8, 1, "abc", 7).text(7, 3, "7*8=", kCyan);
  const std::string frame = s.update(window, {11, 3});
  EXPECT_NE(frame.find("\x1b[37;46m"), std::string::npos) << frame;
  window.put(11, 3, '5', kCyan);
  EXPECT_EQ(s.update(window, {12, 3}), "5");
  window.put(12, 3, '6', kCyan);
  EXPECT_EQ(s.update(window, {13, 3}), "6");
}

// Line wrap stays off once turned off, and the cursor after a last-column
// glyph is found again by CR.
TEST(Renderer, TheLastColumnTurnsLineWrapOffOnce) {
  Session s{grid(10, 2), kHome};
  Grid wanted = grid(10, 2).put(9, 0, 'A');
  EXPECT_EQ(s.update(wanted, {0, 0}), "\x1b[9C\x1b[?7lA\r");
  EXPECT_TRUE(s.term.autowrap_off);
  wanted.put(9, 0, 'B');
  EXPECT_EQ(s.update(wanted, {9, 1}), "\x1b[9CB\r\n\x1b[9C");
}

// A cursor the caller moves away next is not moved to: it stays where the
// drawing ends, and the rendition stays the drawing's.
TEST(Renderer, ACursorLeftStaysWhereTheDrawingEnds) {
  TerminalState term = kHome;
  std::string out;
  render(grid().view(), grid().put(1, 0, 'A', kCyan).view(), kCursorLeft, term, out);
  EXPECT_EQ(out, "\x1b[C\x1b[37;46mA");
  EXPECT_TRUE(term.cursor_known);
  EXPECT_EQ(term.x, 2);
  EXPECT_EQ(term.y, 0);
  EXPECT_EQ(term.attr, kCyan);
}

TEST(Renderer, OnlyTheMarkedRowsAreLookedAt) {
  const Grid shown = grid(4, 3);
  const Grid wanted = grid(4, 3).put(0, 0, 'A').put(0, 2, 'C');
  const std::vector<std::uint8_t> rows = {0, 0, 1};
  TerminalState term = kHome;
  std::string out;
  render(shown.view(), wanted.view(), {1, 2}, term, out, rows);
  EXPECT_EQ(out, "\x1b[3HC");
}

TEST(Renderer, FullScreenStaysWithinTheReservedCapacity) {
  Grid shown = grid();
  Grid wanted = grid();
  for (std::size_t i = 0; i < wanted.cells.size(); ++i) {
    wanted.cells[i] =
        Cell{0xDB, Page::kCp866, true, static_cast<std::uint16_t>(i % 2 ? 0xFE : 0x01)};
  }
  TerminalState term;
  std::string out;
  render(shown.view(), wanted.view(), {3, 1}, term, out);
  EXPECT_LE(out.size(), render_capacity(wanted.cells.size()));
  // Every cell alternates colours, so each one carries its own SGR.
  std::size_t sgr = 0;
  for (std::size_t p = out.find("\x1b["); p != std::string::npos; p = out.find("\x1b[", p + 1)) {
    sgr += out.find('m', p) == out.find_first_of("mHCDJKXh?", p + 2);
  }
  EXPECT_EQ(sgr, wanted.cells.size());
}

}  // namespace
}  // namespace platform::terminal

namespace platform::terminal {
namespace {

constexpr TerminalCaps kXterm{true, true, true, 256};
constexpr TerminalCaps kScreen{false, false, false, 8};
constexpr TerminalCaps kKitty{false, true, true, 256};  // no bce, but ECH and REP
constexpr TerminalCaps kNoBceEch{false, true, false, 256};

struct ProfileCase {
  const char* name;
  TerminalCaps caps;
  std::string bytes;
};

std::string rendered(const Grid& shown, const Grid& wanted, Coord cursor, TerminalState term,
                     const TerminalCaps& caps) {
  std::string out;
  render(shown.view(), wanted.view(), cursor, term, out, {}, TerminalProfile{caps});
  return out;
}

// The drill's question window on an erased screen: twelve cyan cells a row,
// a text in its second row, the cursor after it.
TEST(RendererProfiles, AColouredWindowIsWholeWithAndWithoutBackColourErase) {
  const Grid shown = grid(20, 3).blank(0, 2);
  Grid wanted = shown;
  for (int y = 0; y < 3; ++y) {
    for (int x = 4; x < 16; ++x) wanted.put(x, y, ' ', kCyan);
  }
  wanted.text(6, 1, "7*8=", kCyan);
  const ProfileCase cases[] = {
      {"bce: erases in the colour, down and up in the column", kXterm,
       "    \x1b[37;46m\x1b[12X\x1b[2B\x1b[12X\x1b[A  7*8=\x1b[6X"},
      {"no bce, no ECH, no REP: spaces", kScreen,
       "    \x1b[37;46m            \x1b[3;5H            \x1b[2;5H  7*8=      \x1b[6D"},
      {"no bce, REP: one space repeated", kKitty,
       "    \x1b[37;46m \x1b[11b\x1b[3;5H \x1b[11b\x1b[2;5H  7*8= \x1b[5b\x1b[6D"},
  };
  for (const ProfileCase& c : cases) {
    EXPECT_EQ(rendered(shown, wanted, {10, 1}, at(0, 0), c.caps), c.bytes) << c.name;
  }
  EXPECT_EQ(rendered(shown, wanted, {10, 1}, at(0, 0), kXterm),
            rendered(shown, wanted, {10, 1}, at(0, 0), kAssumedCaps));
}

// One changed stretch of blanks on a row of 20, the cursor at the row's
// start and in the window's colours.
struct BlankCase {
  const char* name;
  TerminalCaps caps;
  Grid wanted;
  std::string bytes;
};

TEST(RendererProfiles, AnEraseOnlyWhereItLeavesTheColoursWanted) {
  const Grid shown = grid(20, 1).text(0, 0, "0123456789ABCDEFGHIJ", kCyan);
  const Grid to_end = grid(20, 1).text(0, 0, "0123456789ABCDEFGHIJ", kCyan).blank(0, 0, kCyan);
  const Grid inside = Grid(to_end).put(19, 0, 'J', kCyan);
  const Grid to_end_default = grid(20, 1).blank(0, 0);
  const Grid inside_default = Grid(to_end_default).put(19, 0, 'J');
  const BlankCase cases[] = {
      {"to the row's end, bce: EL", kXterm, to_end, "\x1b[K"},
      {"to the row's end, no bce: spaces, wrap off first", kScreen, to_end,
       "                   \x1b[?7l \r"},
      {"to the row's end, no bce, REP", kKitty, to_end, " \x1b[?7l\x1b[19b\r"},
      {"inside the row, bce: ECH", kXterm, inside, "\x1b[19X"},
      {"inside the row, bce but no ECH: spaces", TerminalCaps{true, false, false, 8}, inside,
       "                   \r"},
      {"inside the row, no bce, ECH and REP: REP", kKitty, inside, " \x1b[18b\r"},
      {"inside the row, no bce, no REP: spaces", kNoBceEch, inside, "                   \r"},
      {"default colours to the screen's end, no bce: ED", kScreen, to_end_default, "\x1b[m\x1b[2J"},
      {"default colours inside the row, no bce: ECH", kNoBceEch, inside_default,
       "\x1b[m\x1b[19X\x1b[19C\x1b[?7lJ\r"},
  };
  for (const BlankCase& c : cases) {
    EXPECT_EQ(rendered(shown, c.wanted, {0, 0}, at(0, 0, kCyan), c.caps), c.bytes) << c.name;
  }
}

// Fewer than 16 colours: the bright half of the palette drawn dark, so
// that no SGR 90-97 or 100-107 goes out.
TEST(RendererProfiles, BrightColoursOnAnEightColourTerminalAreTheirDarkHalf) {
  const Grid wanted = grid().put(0, 0, 'x', 0xC9).put(1, 0, 'y', 0x49);
  EXPECT_EQ(rendered(grid(), wanted, {2, 0}, kHome, kXterm), "\x1b[94;101mx\x1b[41my");
  EXPECT_EQ(rendered(grid(), wanted, {2, 0}, kHome, kScreen), "\x1b[34;41mxy");
}
// A terminal without colours (vt100, xterm-mono): no colour is ever named;
// a cell on a colour background (the windows) is reverse video where the
// description has it, every other cell the default rendition.
TEST(RendererProfiles, WithoutColoursTheWindowsAreReverseVideoOrPlain) {
  constexpr TerminalCaps kVt100{false, false, false, 0, true, true};
  constexpr TerminalCaps kNoReverse{false, false, false, 0, true, false};
  // Plain text, then a cyan window's cells, then yellow on black.
  const Grid wanted = grid(8, 1).text(0, 0, "ab").text(2, 0, " 7*", kCyan).put(5, 0, 'y', 0x0E);
  struct Case {
    const char* name;
    TerminalCaps caps;
    TerminalState term;
    std::string bytes;
  };
  const Case cases[] = {
      {"reverse video for the window", kVt100, kHome, "ab\x1b[0;7m 7*\x1b[my"},
      {"no reverse video: all plain", kNoReverse, kHome, "ab 7*y"},
      {"rendition unknown", kNoReverse, TerminalState{true, 0, 0, false, 7}, "\x1b[mab 7*y"},
      {"reverse video in force, cursor two cells on", kVt100, at(2, 0, 0x70),
       "\r\x1b[mab\x1b[0;7m 7*\x1b[my"},
  };
  for (const Case& c : cases) {
    const std::string out = rendered(grid(8, 1), wanted, {6, 0}, c.term, c.caps);
    EXPECT_EQ(out, c.bytes) << c.name;
    // SGR with anything but 0 and 7 would be a colour.
    for (std::size_t at = out.find("\x1b["); at != std::string::npos;
         at = out.find("\x1b[", at + 1)) {
      const std::size_t end = out.find_first_of("ABCDHJKXbhlm", at + 2);
      const std::string seq = out.substr(at, end - at + 1);
      if (seq.back() == 'm') {
        EXPECT_TRUE(seq == "\x1b[m" || seq == "\x1b[0;7m") << c.name << ": " << seq.substr(1);
      }
    }
  }
}

}  // namespace
}  // namespace platform::terminal

namespace platform::terminal {
namespace {

constexpr std::uint16_t kWindow = 0x37;   // the question window: light grey on cyan
constexpr std::uint16_t kResults = 0x17;  // the results window: light grey on blue

// Text put in code page 866, as the console driver writes it.
Grid& say(Grid& g, int x, int y, std::u32string_view s, std::uint16_t attr) {
  for (char32_t c : s) g.put(x++, y, static_cast<std::uint8_t>(unicode_to_cp866(c)), attr);
  return g;
}

Grid& window(Grid& g, int top, int bottom, std::uint16_t attr) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = 29; x <= 49; ++x) g.put(x, y, ' ', attr);
  }
  return g;
}

// The drill's updates on an 80x25 terminal with back colour erase, one
// after the other, each at the fewest bytes its cells take: the rows kept
// in the rendition the terminal is in go first, moves up and down keep the
// column, an erase leaves the cursor where the next drawing starts.
TEST(Renderer, TheDrillsUpdatesTakeTheirFewestBytes) {
  Grid screen = grid(80, 25).blank(0, 24);
  say(screen, 0, 0, U"Ведите количество примеров 3", 7);
  Session s{screen, at(28, 0)};

  struct Step {
    const char* name;
    void (*change)(Grid&);
    Coord cursor;
    std::string bytes;
  };
  const Step steps[] = {
      {"first example",
       [](Grid& g) {
         window(g, 4, 10, kWindow);
         say(g, 34, 5, U"Чему равно", kWindow);
         say(g, 36, 7, U"7*8=", kWindow);
         say(g, 21, 13, U"Ответь и нажми Enter для нового примера", 7);
       },
       {40, 7},
       "\x1b[14;22HОтветь и нажми Enter для нового примера"
       "\x1b[5;30H\x1b[37;46m\x1b[21X\x1b[B     Чему равно\x1b[6X\x1b[7;30H\x1b[21X"
       "\x1b[2B\x1b[21X\x1b[B\x1b[21X\x1b[B\x1b[21X\x1b[3A       7*8=\x1b[10X"},
      {"a digit", [](Grid& g) { say(g, 40, 7, U"5", kWindow); }, {41, 7}, "5"},
      {"another digit", [](Grid& g) { say(g, 41, 7, U"6", kWindow); }, {42, 7}, "6"},
      {"verdict",
       [](Grid& g) { say(g, 36, 9, U"Молодец", kWindow); },
       {43, 9},
       "\x1b[10;37HМолодец"},
      {"steady example",
       [](Grid& g) {
         say(g, 36, 9, U"       ", kWindow);
         say(g, 36, 7, U"6*4=  ", kWindow);
       },
       {40, 7},
       "\x1b[7D\x1b[7X\x1b[2A6*4=  \b\b"},
      {"results",
       [](Grid& g) {
         window(g, 15, 17, kResults);
         say(g, 29, 15, U"Количество ошибок0", kResults);
         say(g, 29, 16, U"Ваша оценка 5", kResults);
       },
       {42, 16},
       "\x1b[16;30H\x1b[44mКоличество ошибок0   \x1b[18;30H\x1b[21X\x1b[AВаша оценка 5\x1b[8X"},
  };
  std::size_t total = 0;
  for (const Step& step : steps) {
    step.change(screen);
    const std::string out = s.update(screen, step.cursor);
    EXPECT_EQ(out, step.bytes) << step.name;
    total += out.size();
  }
  EXPECT_EQ(total, 183u + 1 + 1 + 22 + 20 + 93);
}

}  // namespace
}  // namespace platform::terminal
