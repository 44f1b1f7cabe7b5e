#include "platform/model/screen_model.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace platform::posix {
namespace {

// Rows as text, '.' for a never-written cell.
std::string rows(const ScreenModel& m) {
  std::string out;
  for (int y = 0; y < m.height(); ++y) {
    for (int x = 0; x < m.width(); ++x) {
      const Cell& c = m.at(x, y);
      out.push_back(c.written ? static_cast<char>(c.ch) : '.');
    }
    out.push_back('\n');
  }
  return out;
}

void put_rows(ScreenModel& m, std::initializer_list<std::string_view> lines) {
  std::int16_t y = 0;
  for (std::string_view line : lines) {
    m.write_chars({0, y++}, line.data(), static_cast<std::uint32_t>(line.size()), Page::kCp866);
  }
}

void type(ScreenModel& m, std::string_view bytes, std::uint16_t attr = 7) {
  for (char b : bytes) m.teletype(static_cast<std::uint8_t>(b), attr, Page::kCp866);
}

TEST(ScreenModel, RunsContinueOnTheNextRowAndStopAtTheEnd) {
  ScreenModel m;
  m.reset(4, 2);
  EXPECT_EQ(m.fill_char({2, 0}, 100, '*', Page::kCp866), 6u);
  EXPECT_EQ(rows(m), "..**\n****\n");
  EXPECT_EQ(m.fill_attr({3, 1}, 5, 0x1E), 1u);
  EXPECT_EQ(m.at(3, 1).attr, 0x1E);
  EXPECT_EQ(m.at(2, 1).attr, 7);
  // Attributes alone make a cell drawn (as a blank) without touching its byte.
  EXPECT_EQ(m.fill_attr({0, 0}, 1, 0x30), 1u);
  EXPECT_EQ(m.at(0, 0).ch, ' ');
  EXPECT_TRUE(m.at(0, 0).written);
  const std::uint16_t attrs[] = {1, 2, 3};
  EXPECT_EQ(m.write_attrs({3, 0}, attrs, 3), 3u);
  EXPECT_EQ(m.at(0, 1).attr, 2);
  EXPECT_EQ(m.at(3, 0).ch, '*');
  for (Coord outside : {Coord{4, 0}, Coord{0, 2}, Coord{-1, 0}, Coord{0, -1}}) {
    EXPECT_EQ(m.fill_char(outside, 3, 'x', Page::kCp866), 0u);
    EXPECT_EQ(m.write_chars(outside, "xyz", 3, Page::kCp866), 0u);
  }
  EXPECT_EQ(rows(m), " .**\n****\n");
}

TEST(ScreenModel, ScrollInsideAClipMovesUpAndFillsTheBottomRow) {
  ScreenModel m;
  m.reset(5, 4);
  put_rows(m, {"abcde", "fghij", "klmno", "pqrst"});
  // Removing row 1 of the window columns 1-3, rows 0-2, the way the driver does.
  const SmallRect scroll{1, 1, 3, 2};
  const SmallRect clip{1, 0, 3, 2};
  ASSERT_TRUE(m.scroll(scroll, &clip, {1, 0}, CharInfo{' ', 0x30}, Page::kCp866));
  EXPECT_EQ(rows(m), "aghie\nflmnj\nk   o\npqrst\n");
  EXPECT_EQ(m.at(2, 2).attr, 0x30);
  EXPECT_EQ(m.at(0, 2).attr, 7);
}

TEST(ScreenModel, ScrollDownOverlappingAndClippedToTheBuffer) {
  ScreenModel m;
  m.reset(3, 3);
  put_rows(m, {"abc", "def", "ghi"});
  ASSERT_TRUE(m.scroll(SmallRect{0, 0, 2, 1}, nullptr, {0, 1}, CharInfo{'-', 7}, Page::kCp866));
  EXPECT_EQ(rows(m), "---\nabc\ndef\n");
  // A rectangle reaching past the buffer is cut to it; the offset stays that
  // of the rectangle as given.
  ASSERT_TRUE(m.scroll(SmallRect{-1, 1, 1, 1}, nullptr, {0, 0}, CharInfo{'+', 7}, Page::kCp866));
  EXPECT_EQ(rows(m), "-ab\n++c\ndef\n");
}

TEST(ScreenModel, ScrollThatNamesNoCellOfTheBufferFailsAndChangesNothing) {
  ScreenModel m;
  m.reset(3, 2);
  put_rows(m, {"abc", "def"});
  const CharInfo fill{' ', 7};
  // A window of one row hands over a rectangle whose top lies below its bottom.
  EXPECT_FALSE(m.scroll(SmallRect{0, 1, 2, 0}, nullptr, {0, 0}, fill, Page::kCp866));
  EXPECT_FALSE(m.scroll(SmallRect{3, 0, 5, 1}, nullptr, {0, 0}, fill, Page::kCp866));
  EXPECT_EQ(rows(m), "abc\ndef\n");
  // A clip that misses the rectangle lets nothing change.
  const SmallRect clip{0, 0, 2, 0};
  EXPECT_TRUE(m.scroll(SmallRect{0, 1, 2, 1}, &clip, {0, 1}, fill, Page::kCp866));
  EXPECT_EQ(rows(m), "abc\ndef\n");
}

TEST(ScreenModel, NeverWrittenCellsStayUnknownUnlessTheyLandOnDrawnOnes) {
  ScreenModel m;
  m.reset(2, 3);
  m.write_chars({0, 1}, "x", 1, Page::kCp866);
  ASSERT_TRUE(m.scroll(SmallRect{0, 1, 1, 2}, nullptr, {0, 0}, CharInfo{' ', 7}, Page::kCp866));
  EXPECT_EQ(rows(m), "x.\n .\n  \n");
}

TEST(ScreenModel, TeletypeActsOnCrLfBsBelAndDrawsEverythingElse) {
  struct Case {
    const char* bytes;
    const char* screen;
    Coord cursor;
  };
  const Case cases[] = {
      {"abc\rX", "Xbc.\n....\n....\n", {1, 0}},
      {"ab\ncd", "ab..\ncd..\n....\n", {2, 1}},     // LF acts as CR LF
      {"\bab\b\bX", "Xb..\n....\n....\n", {1, 0}},  // BS stops at the left edge
      {"a\x07"
       "b",
       "ab..\n....\n....\n",
       {2, 0}},                                      // BEL moves nothing
      {"\t\x01", "\t\x01..\n....\n....\n", {2, 0}},  // other control bytes are glyphs
      {"abcde", "abcd\ne...\n....\n", {1, 1}},       // wrap at the right edge
      {"abcd", "abcd\n....\n....\n", {3, 0}},        // the wrap waits for the next glyph
      {"abcd\r\nX", "abcd\nX...\n....\n", {1, 1}},   // so a full line and CR LF is one line
  };
  for (const Case& c : cases) {
    ScreenModel m;
    m.reset(4, 3);
    type(m, c.bytes);
    EXPECT_EQ(rows(m), c.screen) << c.bytes;
    EXPECT_EQ(m.cursor().X, c.cursor.X) << c.bytes;
    EXPECT_EQ(m.cursor().Y, c.cursor.Y) << c.bytes;
  }
}

TEST(ScreenModel, TeletypeScrollsTheWholeBufferAtTheBottom) {
  ScreenModel m;
  m.reset(3, 2);
  type(m, "ab\r\ncd\r\ne", 0x1E);
  EXPECT_EQ(rows(m), "cd.\ne  \n");
  EXPECT_EQ(m.at(2, 1).attr, 0x1E);
  EXPECT_EQ(m.cursor().X, 1);
  EXPECT_EQ(m.cursor().Y, 1);
  type(m, "fgh");  // wrapping off the bottom row scrolls too
  EXPECT_EQ(rows(m), "efg\nh  \n");
}

TEST(ScreenModel, ResizeKeepsWhatFitsAndPullsTheCursorIn) {
  ScreenModel m;
  m.reset(3, 3);
  put_rows(m, {"abc", "def", "ghi"});
  m.set_cursor({2, 2});
  m.resize(2, 4);
  EXPECT_EQ(rows(m), "ab\nde\ngh\n..\n");
  EXPECT_EQ(m.cursor().X, 1);
  EXPECT_EQ(m.cursor().Y, 2);
  EXPECT_FALSE(m.set_cursor({2, 0}));
  EXPECT_EQ(m.cursor().X, 1);
}

// A console's buffer keeps its cells when the window shrinks; the terminal
// only ever makes the model larger.
TEST(ScreenModel, GrowKeepsEveryCellAndTheCursorAndNeverShrinks) {
  ScreenModel m;
  m.reset(3, 3);
  put_rows(m, {"abc", "def", "ghi"});
  m.set_cursor({2, 2});
  m.grow(2, 2);
  EXPECT_EQ(rows(m), "abc\ndef\nghi\n");
  m.grow(4, 2);
  EXPECT_EQ(rows(m), "abc.\ndef.\nghi.\n");
  EXPECT_EQ(m.cursor().X, 2);
  EXPECT_EQ(m.cursor().Y, 2);
  m.grow(1, 5);
  EXPECT_EQ(rows(m), "abc.\ndef.\nghi.\n....\n....\n");
  EXPECT_FALSE(m.at(3, 4).written);
}

}  // namespace
}  // namespace platform::posix
