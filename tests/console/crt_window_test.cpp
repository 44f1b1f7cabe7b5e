// The active window, GotoXY, TextBackground and ClrScr on the headless
// console.
#include <cstdint>

#include "crt_fixture.h"

namespace {

using crt_test::CrtTest;
namespace pt = platform::testing;

TEST_F(CrtTest, TextBackgroundSetsOnlyTheBackgroundBits) {
  struct Case {
    std::uint8_t before, color, after;
  };
  const Case cases[] = {
      {0x07, 3, 0x37},  // cyan behind light grey
      {0x07, 9, 0x17},  // the intensity bit of the colour is dropped: 9 acts as 1
      {0x8E, 3, 0xBE},  // bit 7 and the foreground survive
      {0x8E, 0xFF, 0xFE}, {0xF5, 0, 0x85},
  };
  for (const Case& c : cases) {
    Crt.TextAttr = c.before;
    TextBackground(c.color);
    EXPECT_EQ(Crt.TextAttr, c.after) << "before " << int(c.before) << " color " << int(c.color);
  }
}

TEST_F(CrtTest, RefusedWindowKeepsWindowAndCursor) {
  struct Case {
    const char* name;
    std::uint8_t x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"x1 > x2", 20, 5, 19, 11},        {"y1 > y2", 30, 12, 50, 11},
      {"x2 beyond width", 1, 1, 81, 25}, {"y2 beyond height", 1, 1, 80, 26},
      {"x1 of 0", 0, 5, 50, 11},         {"y1 of 0", 30, 0, 50, 11},
  };
  for (const Case& c : cases) {
    Window(30, 5, 50, 11);
    GotoXY(3, 4);
    Window(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Crt.WindMinX, 30u) << c.name;
    EXPECT_EQ(Crt.WindMinY, 5u) << c.name;
    EXPECT_EQ(Crt.WindMaxX, 50u) << c.name;
    EXPECT_EQ(Crt.WindMaxY, 11u) << c.name;
    expect_cursor(31, 7);
  }
  // A following ClrScr clears the previous window, and only it.
  paint('.', 0x07);
  TextBackground(3);
  ClrScr();
  EXPECT_EQ(pt::row_text(4).substr(28, 23), "." + std::string(21, ' ') + ".");
  EXPECT_EQ(pt::row_text(3), std::string(80, '.'));
  EXPECT_EQ(pt::row_text(11), std::string(80, '.'));
}

// The screen's last column and row still belong to it: a window may reach
// them, down to a single cell in the corner.
TEST_F(CrtTest, WindowReachingTheScreensEdgesIsTaken) {
  struct Case {
    const char* name;
    std::uint8_t x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"the whole screen", 1, 1, 80, 25},
      {"the last row", 1, 25, 80, 25},
      {"the last column", 80, 1, 80, 25},
      {"the bottom-right cell", 80, 25, 80, 25},
  };
  for (const Case& c : cases) {
    Window(30, 5, 50, 11);
    Window(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Crt.WindMinX, c.x1) << c.name;
    EXPECT_EQ(Crt.WindMinY, c.y1) << c.name;
    EXPECT_EQ(Crt.WindMaxX, c.x2) << c.name;
    EXPECT_EQ(Crt.WindMaxY, c.y2) << c.name;
  }
}

TEST_F(CrtTest, GotoXYCountsFromTheWindowAndRefusesOutside) {
  Window(30, 5, 50, 11);
  expect_cursor(29, 4);
  GotoXY(21, 7);
  expect_cursor(49, 10);
  const std::uint8_t refused[][2] = {{22, 1}, {1, 8}, {0, 1}, {1, 0}};
  for (const auto& xy : refused) {
    GotoXY(xy[0], xy[1]);
    expect_cursor(49, 10);
  }
  GotoXY32(5, 2);
  expect_cursor(33, 5);
  GotoXY32(0x101, 1);  // wider than a byte: refused, not cut to 1
  expect_cursor(33, 5);
  // The next text starts where the refused GotoXY left the cursor.
  GotoXY(22, 1);
  write("ab");
  EXPECT_EQ(crt_test::CrtTest::cells(33, 2, 5), "ab");
}

TEST_F(CrtTest, WindowCornersAreAbsoluteWhenTheConsoleIsScrolledDown) {
  start({.width = 80, .height = 50, .cursor = {0, 40}, .attribute = 7, .visible = {0, 20, 79, 44}});
  EXPECT_EQ(Crt.WindMinY, 21u);
  GotoXY(1, 1);  // before any Window: the visible part's top-left
  expect_cursor(0, 20);
  Window(1, 1, 80, 50);  // the whole buffer, also the part not visible
  expect_cursor(0, 0);
  EXPECT_EQ(Crt.WindMaxY, 50u);
  Window(1, 1, 80, 51);
  EXPECT_EQ(Crt.WindMaxY, 50u);
}

TEST_F(CrtTest, ClrScrTouchesOnlyTheWindow) {
  paint('x', 0x1E);
  Crt.TextAttr = 0x8E;
  Window(30, 5, 50, 11);
  TextBackground(3);
  GotoXY(10, 3);
  ClrScr();
  expect_cursor(29, 4);
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool inside = x >= 29 && x <= 49 && y >= 4 && y <= 10;
      ASSERT_EQ(pt::char_at(x, y), inside ? ' ' : 'x') << x << "," << y;
      ASSERT_EQ(pt::attr_at(x, y), inside ? 0xBE : 0x1E) << x << "," << y;
    }
  }
}

TEST_F(CrtTest, ScreenQueriesFallBackWhenOutputIsNoConsole) {
  EXPECT_EQ(GetScreenWidth(), 80u);
  start({.width = 100, .height = 40, .cursor = {7, 3}});
  EXPECT_EQ(GetScreenWidth(), 100u);
  EXPECT_EQ(GetScreenHeight(), 40u);
  std::uint32_t x = 0, y = 0;
  GetScreenCursor(x, y);
  EXPECT_EQ(x, 8u);
  EXPECT_EQ(y, 4u);

  pt::FakeFile file;
  pt::set_std_handle(platform::kStdOutputHandle, pt::add_fake_file(file));
  EXPECT_EQ(GetScreenWidth(), 80u);
  EXPECT_EQ(GetScreenHeight(), 25u);
  GetScreenCursor(x, y);
  EXPECT_EQ(x, 1u);
  EXPECT_EQ(y, 1u);
  // Window measures the screen through the same query.
  Window(1, 1, 80, 25);
  EXPECT_EQ(Crt.WindMaxX, 80u);
}

}  // namespace
