/*
 * Checks first_row_below on hand-made grids whose cells are listed row by row. The answer is one
 * more than the index of the lowest row holding a glyph or a blank in colours other than the
 * default, so a mark on the bottom row gives 3, the grid's height. When no row shows anything it
 * is -1.
 */
#include "platform/posix/screen/drawn_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::posix {
namespace {

struct DrawnCase {
  const char* name;
  std::vector<Cell> cells;  // 3 x 3
  int below;
};

constexpr Cell kNever{};
constexpr Cell kBlank{' ', Page::kCp866, true, 0x07};
constexpr Cell kCyanBlank{' ', Page::kCp866, true, 0x37};
constexpr Cell kGlyph{'A', Page::kCp866, true, 0x07};
// Attribute 0 is not the default 7, so this blank counts: as the fourth cell it lies in row 1,
// giving 2.
constexpr Cell kBlackOnBlackBlank{' ', Page::kCp866, true, 0x00};

TEST(DrawnRows, TheRowBelowTheLowestThatShowsAnything) {
  const DrawnCase cases[] = {
      {"nothing written", std::vector<Cell>(9, kNever), -1},
      {"blanks in the default colours", std::vector<Cell>(9, kBlank), -1},
      {"a glyph in the top row",
       {kBlank, kGlyph, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank},
       1},
      {"a coloured blank on the bottom row",
       {kGlyph, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kCyanBlank},
       3},
      {"black on black is a colour of its own",
       {kBlank, kBlank, kBlank, kBlackOnBlackBlank, kNever, kNever, kNever, kNever, kNever},
       2},
      {"a never-written cell shows nothing",
       {kGlyph, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever},
       1},
  };
  for (const DrawnCase& c : cases) {
    EXPECT_EQ(first_row_below(terminal::GridView{3, 3, c.cells}), c.below) << c.name;
  }
}

}  // namespace
}  // namespace platform::posix
