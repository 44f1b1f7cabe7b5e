// Binding a stream to the console driver.
#include "console/line_editor.h"
#include "crt_fixture.h"

namespace {

using crt_test::CrtTest;

TEST_F(CrtTest, OpenInstallsTheDriverFunctionsByMode) {
  struct Case {
    const char* name;
    std::int32_t mode, mode_after;
    TextFunc in_out, flush;
  };
  const Case cases[] = {
      {"output", fmOutput, fmOutput, CrtWrite, CrtWrite},
      {"input", fmInput, fmInput, CrtRead, CrtReturn},
      {"both ways becomes input", fmInOut, fmInput, CrtRead, CrtReturn},
  };
  for (const Case& c : cases) {
    // Declared without an initializer, so the values checked before OpenText have to come from
    // AssignCrt.
    TextRec t;
    AssignCrt(t);
    EXPECT_EQ(t.Mode, fmClosed) << c.name;
    EXPECT_EQ(t.OpenFunc, CrtOpen) << c.name;
    EXPECT_EQ(t.BufPtr, t.Buffer) << c.name;
    // The first byte is the length: a two-character line end.
    EXPECT_EQ(t.LineEnd[0], 2) << c.name;
    OpenText(t, c.mode);
    EXPECT_EQ(Text.InOutRes, 0) << c.name;
    EXPECT_EQ(t.Mode, c.mode_after) << c.name;
    EXPECT_EQ(t.InOutFunc, c.in_out) << c.name;
    // For output, flushing and writing are the same function; an input stream reads through
    // CrtRead but flushes through CrtReturn.
    EXPECT_EQ(t.FlushFunc, c.flush) << c.name;
    EXPECT_EQ(t.CloseFunc, CrtClose) << c.name;
  }
}

TEST_F(CrtTest, CloseMarksTheStreamClosedAndLeavesTheScreen) {
  write("kept");
  const std::string before = platform::testing::screen_text();
  Close(Text.Output);
  EXPECT_EQ(Text.Output.Mode, fmClosed);
  EXPECT_EQ(platform::testing::screen_text(), before);
  TextRec t;
  AssignCrt(t);
  // AssignCrt leaves the mode at fmClosed, so another value is set first; otherwise the check
  // after the direct CrtClose call would hold even if it changed nothing.
  t.Mode = fmInput;
  EXPECT_EQ(CrtClose(t), 0);
  EXPECT_EQ(t.Mode, fmClosed);
}

}  // namespace
