// What the screen model allocates: every operator new of this test
// executable is counted, and can be made to fail past a size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/model/screen_model.h"

namespace {

int allocations = 0;
std::size_t fail_above = static_cast<std::size_t>(-1);  // bytes; larger requests fail

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocations;
  if (size <= fail_above) {
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  }
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace platform {
namespace {

std::string row_text(const ScreenModel& m, int y) {
  std::string out;
  for (int x = 0; x < m.width(); ++x) out.push_back(static_cast<char>(m.at(x, y).ch));
  return out;
}

// Memory that runs out while the model grows leaves it as it was, every
// cell and the cursor, so that what is written next still lands in it.
TEST(ScreenModelMemory, AGrowthThatRunsOutLeavesTheModelWhole) {
  ScreenModel m;
  m.reset(4, 2);
  m.write_chars({0, 0}, "abcd", 4, Page::kCp866);
  m.write_chars({0, 1}, "efgh", 4, Page::kCp866);
  m.set_cursor({3, 1});
  fail_above = 1024;
  EXPECT_THROW(m.grow(1000, 1000), std::bad_alloc);
  fail_above = static_cast<std::size_t>(-1);
  EXPECT_EQ(m.width(), 4);
  EXPECT_EQ(m.height(), 2);
  EXPECT_EQ(row_text(m, 0), "abcd");
  EXPECT_EQ(row_text(m, 1), "efgh");
  EXPECT_EQ(m.cursor().X, 3);
  EXPECT_EQ(m.cursor().Y, 1);
  EXPECT_EQ(m.write_chars({0, 1}, "xy", 2, Page::kCp866), 2u);
  EXPECT_EQ(row_text(m, 1), "xygh");
}

// The room a scroll works in is taken with the grid, so no scroll
// allocates, in a model that grew as in one made at its size.
TEST(ScreenModelMemory, AScrollAllocatesNothing) {
  for (bool grown : {false, true}) {
    SCOPED_TRACE(grown ? "grown" : "made");
    ScreenModel m;
    m.reset(grown ? 4 : 8, 3);
    if (grown) m.grow(8, 3);
    m.write_chars({0, 1}, "abcdefgh", 8, Page::kCp866);
    const int before = allocations;
    const SmallRect whole{0, 1, 7, 2};
    EXPECT_TRUE(m.scroll(whole, nullptr, {0, 0}, CharInfo{' ', 7}, Page::kCp866));
    EXPECT_EQ(allocations, before);
    EXPECT_EQ(row_text(m, 0), "abcdefgh");
  }
}

}  // namespace
}  // namespace platform
