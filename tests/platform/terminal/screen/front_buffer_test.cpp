// The front buffer: what it takes as shown after an update, and what it
// forgets.
#include "platform/terminal/screen/front_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::terminal {
namespace {

constexpr int kW = 3;
constexpr int kH = 2;
// A written blank, which differs from Cell{}: it counts as shown on the screen, where a
// never-written cell counts as unknown.
constexpr Cell kErased{' ', Page::kCp866, true, 7};
// The letter is in none of the wanted rows, so an 'o' read back after an update proves that the
// cell was left as it was.
constexpr Cell kOld{'o', Page::kCp866, true, 7};

Cell letter(char c) { return Cell{static_cast<std::uint8_t>(c), Page::kCp866, true, 7}; }

// Cells are stored row by row, so cell x of row y is at y * width + x. A never-written cell reads
// as '.', which keeps it apart from a written blank. The caller must pass a y below the height.
std::string row_text(GridView g, int y) {
  std::string s;
  for (int x = 0; x < g.width; ++x) {
    const Cell& c = g.cells[static_cast<std::size_t>(y * g.width + x)];
    s.push_back(c.written ? static_cast<char>(c.ch) : '.');
  }
  return s;
}

// A wanted grid whose first row is "ab" and a never-written cell, and
// whose second row is "cde".
std::vector<Cell> wanted_cells() {
  return {letter('a'), letter('b'), Cell{}, letter('c'), letter('d'), letter('e')};
}

struct UpdateCase {
  const char* name;
  std::vector<std::uint8_t> rows;  // flagged rows; empty: all
  std::string shown_row0;
  std::string shown_row1;
};

TEST(FrontBuffer, TakesTheWrittenCellsOfTheFlaggedRowsAsShown) {
  const std::vector<UpdateCase> cases = {
      {"every row", {}, "abo", "cde"},
      {"the first row only", {1, 0}, "abo", "ooo"},
      {"the second row only", {0, 1}, "ooo", "cde"},
  };
  const std::vector<Cell> wanted = wanted_cells();
  for (const UpdateCase& c : cases) {
    FrontBuffer front;
    front.reset(kW, kH, kOld);
    // A known cursor at the origin and a known attribute 7, so the update does not start from an
    // unknown terminal.
    front.state() = TerminalState{true, 0, 0, true, 7};
    front.update({kW, kH, wanted}, {0, 0}, c.rows, TerminalProfile{});
    EXPECT_FALSE(front.out().empty()) << c.name;
    // With rows {1, 0} the first row reads "abo": 'a' and 'b' are taken, but the third wanted cell
    // was never written, so the old 'o' stays. The second row is not flagged and stays "ooo".
    EXPECT_EQ(row_text(front.shown(), 0), c.shown_row0) << c.name;
    EXPECT_EQ(row_text(front.shown(), 1), c.shown_row1) << c.name;
  }
}

TEST(FrontBuffer, AnUpdateAppendsAndTheSameGridAgainSendsNothing) {
  const std::vector<Cell> wanted = wanted_cells();
  FrontBuffer front;
  front.reset(kW, kH, kErased);
  front.state() = TerminalState{true, 0, 0, true, 7};
  // Bytes already queued must survive: the update has to add its output after them rather than
  // replace it.
  front.out() = "ahead";
  front.update({kW, kH, wanted}, {0, 0}, {}, TerminalProfile{});
  const std::string first = front.out();
  EXPECT_EQ(first.rfind("ahead", 0), 0u);
  EXPECT_GT(first.size(), std::string("ahead").size());
  front.out().clear();
  // The cursor asked for is the same as before, so not even a move is due and the output must be
  // empty.
  front.update({kW, kH, wanted}, {0, 0}, {}, TerminalProfile{});
  EXPECT_EQ(front.out(), "");
}

TEST(FrontBuffer, ForgettingWhatIsShownDrawsEverythingAgainButKeepsLineWrap) {
  const std::vector<Cell> wanted = wanted_cells();
  FrontBuffer front;
  front.reset(kW, kH, kErased);
  front.state() = TerminalState{true, 0, 0, true, 7};
  front.update({kW, kH, wanted}, {0, 0}, {}, TerminalProfile{});
  const std::string first = front.out();
  // Set by hand, so the check below holds whether or not the drawing itself turned line wrap off.
  front.state().autowrap_off = true;
  front.forget_shown();
  // Dots mean the cells are back to never written, so each written cell of the wanted grid differs
  // from them.
  EXPECT_EQ(row_text(front.shown(), 0), "...");
  EXPECT_FALSE(front.state().cursor_known);
  EXPECT_FALSE(front.state().attr_known);
  EXPECT_TRUE(front.state().autowrap_off);
  front.out().clear();
  front.update({kW, kH, wanted}, {0, 0}, {}, TerminalProfile{});
  // Every written cell goes out again, from an unknown cursor.
  for (const char* glyph : {"a", "b", "c", "d", "e"}) {
    EXPECT_NE(front.out().find(glyph), std::string::npos) << glyph << " in " << front.out();
  }
}

TEST(FrontBuffer, ResetFillsANewGridAndLeavesTheStateAlone) {
  FrontBuffer front;
  front.reset(kW, kH, kOld);
  // The cursor at column 2, row 1 lies outside the 2 by 1 grid that follows, and the reset must
  // still leave the state as it is.
  front.state() = TerminalState{true, 2, 1, true, 0x17};
  front.reset(2, 1, kErased);
  EXPECT_EQ(front.shown().width, 2);
  EXPECT_EQ(front.shown().height, 1);
  ASSERT_EQ(front.shown().cells.size(), 2u);
  EXPECT_EQ(front.shown().cells[0], kErased);
  EXPECT_EQ(front.shown().cells[1], kErased);
  EXPECT_TRUE(front.state().cursor_known);
  EXPECT_EQ(front.state().attr, 0x17);
}

TEST(FrontBuffer, ResetReservesTheLargestUpdateAndWhatGoesAheadOfIt) {
  constexpr int kWidth = 80;
  constexpr int kHeight = 25;
  constexpr std::size_t kAhead = 96;
  FrontBuffer front;
  front.reset(kWidth, kHeight, kErased, kAhead);
  EXPECT_GE(front.out().capacity(), render_capacity(kWidth * kHeight) + kAhead);
  // The worst update, every cell in a colour of its own, goes out without
  // the buffer moving.
  std::vector<Cell> wanted(kWidth * kHeight);
  // Attributes 0x01 and 0xFE differ in both the text and the background colour, so neighbouring
  // cells can never share a rendition.
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    wanted[i] = Cell{0xDB, Page::kCp866, true, static_cast<std::uint16_t>(i % 2 ? 0xFE : 0x01)};
  }
  // Taken after the reset has reserved the space; a reallocation during the update would change
  // this address.
  const char* before = front.out().data();
  // Uses up the whole allowance for bytes sent ahead, so the update has only the render_capacity
  // part left to fit in.
  front.out().assign(kAhead, 'x');
  front.update({kWidth, kHeight, wanted}, {0, 0}, {}, TerminalProfile{});
  EXPECT_EQ(front.out().data(), before);
}

}  // namespace
}  // namespace platform::terminal
