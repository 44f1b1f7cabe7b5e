// The console driver's initialisation: window and colours from the console,
// Output bound to the driver, nothing else touched.
#include <gtest/gtest.h>

#include <cstdint>

#include "console/crt.h"
#include "platform/console_screen.h"
#include "platform/files.h"
#include "platform/headless/testing.h"
#include "runtime/errors.h"
#include "runtime/modules.h"
#include "streams/textrec.h"

namespace {

namespace pt = platform::testing;

class CrtInit : public ::testing::Test {
 protected:
  void TearDown() override {
    Crt = {};
    Text = {};
  }
  static void start(const pt::HeadlessOptions& options) {
    pt::use_headless(options);
    Text = {};
    Crt = {};
    Runtime = {};
  }
};

TEST_F(CrtInit, TakesTheVisibleWindowAndTheConsoleAttribute) {
  start({.width = 90,
         .height = 60,
         .cursor = {5, 40},
         .attribute = 0x9E,
         .visible = {2, 30, 81, 54}});
  EXPECT_EQ(Crt.TextAttr, 7);
  platform::SetConsoleOutputCP(1251);
  InitCrt();
  EXPECT_EQ(Crt.TextAttr, 0x9E);
  EXPECT_EQ(Crt.WindMinX, 3u);
  EXPECT_EQ(Crt.WindMinY, 31u);
  EXPECT_EQ(Crt.WindMaxX, 82u);
  EXPECT_EQ(Crt.WindMaxY, 55u);
  EXPECT_EQ(Text.Output.Mode, fmOutput);
  EXPECT_EQ(Text.Output.InOutFunc, CrtWrite);
  EXPECT_EQ(Text.Output.Handle, platform::GetStdHandle(platform::kStdOutputHandle));
  // The cursor, the screen and the code page stay as they were.
  EXPECT_EQ(pt::cursor().X, 5);
  EXPECT_EQ(pt::cursor().Y, 40);
  EXPECT_EQ(pt::screen_text().find_first_not_of('\n'), std::string::npos);
  EXPECT_EQ(platform::GetConsoleOutputCP(), 1251u);
}

TEST_F(CrtInit, StartsFromZerosWhenOutputIsNoConsole) {
  start({});
  pt::FakeFile file;
  const platform::Handle h = pt::add_fake_file(file);
  pt::set_std_handle(platform::kStdOutputHandle, h);
  InitCrt();
  EXPECT_EQ(Crt.TextAttr, 0);
  EXPECT_EQ(Crt.WindMinX, 1u);
  EXPECT_EQ(Crt.WindMinY, 1u);
  EXPECT_EQ(Crt.WindMaxX, 1u);
  EXPECT_EQ(Crt.WindMaxY, 1u);
  EXPECT_EQ(Text.Output.Handle, h);
  // Text through Output never reaches the redirected handle as bytes.
  write_text_shortstr(0, Text.Output, make_shortstring("lost"));
  write_end(Text.Output);
  EXPECT_EQ(file.written, "");
  EXPECT_EQ(file.write_calls, 0);
}

}  // namespace
