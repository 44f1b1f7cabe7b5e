// The part of the buffer a terminal shows: its place kept while the cursor
// is in it, moved just far enough to take the cursor in, never outside the
// buffer.
#include "platform/posix/screen/viewport.h"

#include <gtest/gtest.h>

namespace platform::posix {
namespace {

struct ViewCase {
  const char* name;
  Viewport before;
  int width, height;  // the terminal
  Coord cursor;
  Viewport after;
};

// A buffer of 80x25 throughout.
constexpr ViewCase kCases[] = {
    {"the whole buffer", {0, 0, 80, 25}, 80, 25, {40, 7}, {0, 0, 80, 25}},
    {"shrunk, cursor still in", {0, 0, 80, 25}, 60, 20, {40, 7}, {0, 0, 60, 20}},
    {"shrunk past the cursor's column", {0, 0, 80, 25}, 40, 10, {40, 7}, {1, 0, 40, 10}},
    {"shrunk past the cursor's row", {0, 0, 80, 25}, 60, 7, {40, 7}, {0, 1, 60, 7}},
    {"shrunk past both", {0, 0, 80, 25}, 35, 7, {40, 7}, {6, 1, 35, 7}},
    {"cursor moves right out of it", {1, 0, 40, 10}, 40, 10, {45, 7}, {6, 0, 40, 10}},
    {"cursor moves left out of it", {6, 1, 35, 7}, 35, 7, {2, 3}, {2, 1, 35, 7}},
    {"cursor moves down out of it", {0, 0, 40, 10}, 40, 10, {0, 16}, {0, 7, 40, 10}},
    {"cursor moves inside it", {6, 1, 35, 7}, 35, 7, {20, 4}, {6, 1, 35, 7}},
    {"grown back: pulled inside the buffer", {6, 1, 35, 7}, 80, 25, {40, 7}, {0, 0, 80, 25}},
    {"grown halfway", {30, 10, 40, 10}, 60, 20, {40, 12}, {20, 5, 60, 20}},
    {"a terminal larger than the buffer", {0, 0, 80, 25}, 100, 30, {79, 24}, {0, 0, 80, 25}},
    {"cursor in the bottom-right cell", {0, 0, 40, 10}, 40, 10, {79, 24}, {40, 15, 40, 10}},
    {"a terminal of one row", {0, 0, 80, 25}, 80, 1, {40, 7}, {0, 7, 80, 1}},
    {"a terminal of one column", {0, 0, 80, 25}, 1, 25, {40, 7}, {40, 0, 1, 25}},
    {"a terminal that reports no size", {0, 0, 80, 25}, 0, 0, {40, 7}, {40, 7, 1, 1}},
};

class FollowCursor : public ::testing::TestWithParam<ViewCase> {};

TEST_P(FollowCursor, ShowsThePartAroundTheCursor) {
  const ViewCase& c = GetParam();
  const Viewport got = follow_cursor(c.before, c.width, c.height, 80, 25, c.cursor);
  EXPECT_EQ(got, c.after) << "got " << got.left << "," << got.top << " " << got.width << "x"
                          << got.height;
  EXPECT_GE(c.cursor.X, got.left);
  EXPECT_LT(c.cursor.X, got.left + got.width);
  EXPECT_GE(c.cursor.Y, got.top);
  EXPECT_LT(c.cursor.Y, got.top + got.height);
}

INSTANTIATE_TEST_SUITE_P(Views, FollowCursor, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) {
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
});

// A new size of the terminal on a buffer that an earlier, larger terminal
// made 100x30: the view starts afresh from the top-left. Kept from before, a
// view shifted by a smaller terminal (2,0 for 40x10 with the cursor in
// column 42) stayed shifted when the terminal grew back to 80x25.
struct ResizedCase {
  const char* name;
  int width;
  int height;
  Coord cursor;
  Viewport after;
};

constexpr int kGrownWidth = 100;
constexpr int kGrownHeight = 30;

constexpr ResizedCase kResizedCases[] = {
    {"back to the start's size", 80, 25, {41, 7}, {0, 0, 80, 25}},
    {"as large as the buffer", 100, 30, {41, 7}, {0, 0, 100, 30}},
    {"larger than the buffer", 120, 40, {41, 7}, {0, 0, 100, 30}},
    {"smaller, the cursor past its last column", 40, 10, {41, 7}, {2, 0, 40, 10}},
    {"smaller, the cursor past its last row", 80, 5, {41, 7}, {0, 3, 80, 5}},
    {"the cursor in the buffer's bottom-right cell", 80, 25, {99, 29}, {20, 5, 80, 25}},
    {"one row", 80, 1, {41, 7}, {0, 7, 80, 1}},
    {"one column", 1, 25, {41, 7}, {41, 0, 1, 25}},
};

class ResizedView : public ::testing::TestWithParam<ResizedCase> {};

TEST_P(ResizedView, StartsFromTheTopLeftAsAtTheStart) {
  const ResizedCase& c = GetParam();
  const Viewport got = resized_view(c.width, c.height, kGrownWidth, kGrownHeight, c.cursor);
  EXPECT_EQ(got, c.after) << "got " << got.left << "," << got.top << " " << got.width << "x"
                          << got.height;
  // Once resized, the cursor's staying put keeps the view where it is.
  EXPECT_EQ(follow_cursor(got, c.width, c.height, kGrownWidth, kGrownHeight, c.cursor), got);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizedView, ::testing::ValuesIn(kResizedCases),
                         [](const auto& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace platform::posix
