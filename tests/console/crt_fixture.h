// A headless console with the driver attached to Output, as the
// initialisation leaves it, without the rest of the start-up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/crt.h"
#include "platform/console_screen.h"
#include "platform/files.h"
#include "platform/headless/testing.h"
#include "streams/textrec.h"

namespace crt_test {

namespace pt = platform::testing;

class CrtTest : public ::testing::Test {
 protected:
  void SetUp() override { start({}); }
  void TearDown() override {
    Crt = {};
    Text = {};
  }

  // The driver's state as the initialisation takes it from the console.
  static void start(const pt::HeadlessOptions& options) {
    pt::use_headless(options);
    Text = {};
    Crt = {};
    platform::ScreenBufferInfo info{};
    platform::GetConsoleScreenBufferInfo(platform::GetStdHandle(platform::kStdOutputHandle), &info);
    Crt.TextAttr = static_cast<std::uint8_t>(info.wAttributes);
    Crt.WindMinX = static_cast<std::uint32_t>(info.srWindow.Left) + 1;
    Crt.WindMinY = static_cast<std::uint32_t>(info.srWindow.Top) + 1;
    Crt.WindMaxX = static_cast<std::uint32_t>(info.srWindow.Right) + 1;
    Crt.WindMaxY = static_cast<std::uint32_t>(info.srWindow.Bottom) + 1;
    AssignCrt(Text.Output);
    Rewrite(Text.Output);
  }

  // One Write statement on Output.
  static void write(std::string_view bytes) {
    write_text_shortstr(0, Text.Output, make_shortstring(bytes));
    write_end(Text.Output);
  }

  // Every cell of the screen gets ch in attribute attr.
  static void paint(char ch, std::uint16_t attr) {
    const platform::Handle h = platform::GetStdHandle(platform::kStdOutputHandle);
    platform::ScreenBufferInfo info{};
    platform::GetConsoleScreenBufferInfo(h, &info);
    for (std::int16_t y = 0; y < info.dwSize.Y; ++y) {
      std::uint32_t written = 0;
      platform::FillConsoleOutputCharacterA(h, ch, info.dwSize.X, {0, y}, &written);
      platform::FillConsoleOutputAttribute(h, attr, info.dwSize.X, {0, y}, &written);
    }
  }

  // Columns [from, from + count) of row y, as UTF-8.
  static std::string cells(int from, int count, int y) {
    std::string row = pt::row_text(y);
    // row_text is UTF-8; the tests only look at ASCII cells through this.
    return row.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
  }

  static void expect_cursor(int x, int y) {
    const platform::Coord c = pt::cursor();
    EXPECT_EQ(c.X, x);
    EXPECT_EQ(c.Y, y);
  }
};

}  // namespace crt_test
