/*
 * Checks text output from the item writers down to the device. Items are padded on the left and
 * gathered in the 256-byte buffer of a TextRec, which is passed on when a further byte finds no
 * room, on Flush, or at the end of a statement if the stream has a flush function. RecordingDriver
 * keeps the pieces it is handed, while a FakeFile behind open_writer counts calls and can fail or
 * take only part of the bytes. Failures end up in Text.InOutRes, and while that is not 0 later
 * items are skipped.
 */
#include <gtest/gtest.h>

#include <string>

#include "streams/textrec.h"
#include "streams_fixture.h"

namespace {

using platform::testing::FakeFile;

TEST_F(StreamsTest, LongPaddedStringPassesIn256BytePieces) {
  TextRec t;
  RecordingDriver::attach(t, true);
  const std::string text(255, 'a');
  // 745 blanks and 255 letters make 1000 bytes: three full pieces hold 768 and the last holds 232.
  // The third piece carries the end of the padding and the first 23 letters, so padding and text
  // share one buffer.
  write_text_shortstr(1000, t, make_shortstring(text));
  write_end(t);
  ASSERT_EQ(RecordingDriver::pieces.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RecordingDriver::pieces[i].size(), 256u) << i;
  EXPECT_EQ(RecordingDriver::pieces[3].size(), 232u);
  EXPECT_EQ(RecordingDriver::all(), std::string(745, ' ') + text);
  EXPECT_EQ(Text.InOutRes, 0);
}

TEST_F(StreamsTest, HugePaddingPassesThroughTheBuffer) {
  TextRec t;
  RecordingDriver::attach(t, true);
  write_text_char(1000000, t, 'z');
  write_end(t);
  const std::string out = RecordingDriver::all();
  ASSERT_EQ(out.size(), 1000000u);
  EXPECT_EQ(out.find_first_not_of(' '), 999999u);
  // 3906 full pieces make 999936 bytes; the last one carries the remaining 64.
  EXPECT_EQ(RecordingDriver::pieces.size(), 3907u);  // 1000000 / 256, rounded up
}

TEST_F(StreamsTest, ExactlyFullBufferWaitsForTheNextByte) {
  FakeFile pipe;
  TextRec t;
  open_writer(t, pipe);
  write_text_shortstr(0, t, make_shortstring(std::string(255, 'a')));
  write_text_char(0, t, 'b');
  // A pipe is not flushed at the end of a statement, so the 256 bytes stay in the buffer. They go
  // out when 'c' needs room, and 'c' itself waits for Flush.
  write_end(t);
  EXPECT_EQ(pipe.write_calls, 0);
  EXPECT_EQ(t.BufPos, 256);
  write_text_char(0, t, 'c');
  EXPECT_EQ(pipe.write_calls, 1);
  EXPECT_EQ(pipe.written, std::string(255, 'a') + "b");
  Flush(t);
  EXPECT_EQ(pipe.written.back(), 'c');
  EXPECT_EQ(pipe.write_calls, 2);
}

TEST_F(StreamsTest, ItemsAreRightAlignedAndNeverCut) {
  struct Case {
    // Lambdas without captures convert to plain function pointers, so each case can carry its own
    // call.
    void (*write)(TextRec&);
    const char* out;
  };
  // A width that is zero, negative or below the item's length adds nothing: "abc" in 2 stays
  // whole, in 5 it gets two blanks. The sign counts as part of the length, so -5 in 4 gets two as
  // well. INT32_MIN is here because its magnitude does not fit a signed 32-bit value.
  const Case kCases[] = {
      {[](TextRec& t) { write_text_shortstr(0, t, make_shortstring("abc")); }, "abc"},
      {[](TextRec& t) { write_text_shortstr(-7, t, make_shortstring("abc")); }, "abc"},
      {[](TextRec& t) { write_text_shortstr(2, t, make_shortstring("abc")); }, "abc"},
      {[](TextRec& t) { write_text_shortstr(5, t, make_shortstring("abc")); }, "  abc"},
      {[](TextRec& t) { write_text_char(3, t, 'x'); }, "  x"},
      {[](TextRec& t) { write_text_char(-1, t, 'x'); }, "x"},
      {[](TextRec& t) { write_text_sint(0, t, -5); }, "-5"},
      {[](TextRec& t) { write_text_sint(4, t, -5); }, "  -5"},
      {[](TextRec& t) { write_text_sint(0, t, INT32_MIN); }, "-2147483648"},
      {[](TextRec& t) { write_text_uint(12, t, 4294967295u); }, "  4294967295"},
  };
  for (const Case& c : kCases) {
    TextRec t;
    RecordingDriver::attach(t, true);
    c.write(t);
    write_end(t);
    EXPECT_EQ(RecordingDriver::all(), c.out);
    EXPECT_EQ(RecordingDriver::flushes, 1);
  }
}

TEST_F(StreamsTest, WritesToStreamsNotOpenForOutputFail) {
  struct Case {
    std::int32_t mode;
    void (*write)(TextRec&);
    std::uint16_t result;
  };
  const Case kCases[] = {
      {fmInput, [](TextRec& t) { write_text_shortstr(0, t, make_shortstring("a")); }, 105},
      {fmInput, [](TextRec& t) { write_text_sint(0, t, 1); }, 105},
      {fmInput, [](TextRec& t) { write_text_char(0, t, 'a'); }, 105},
      {fmInput, [](TextRec& t) { writeln_end(t); }, 105},
      {fmClosed, [](TextRec& t) { write_text_shortstr(0, t, make_shortstring("a")); }, 103},
      {fmClosed, [](TextRec& t) { write_text_uint(0, t, 1); }, 103},
      {fmClosed, [](TextRec& t) { write_text_char(0, t, 'a'); }, 103},
      {fmClosed, [](TextRec& t) { writeln_end(t); }, 103},
  };
  for (const Case& c : kCases) {
    TextRec t;
    RecordingDriver::attach(t, false);
    // Set after attach, so that the mode the writes meet is the one of the case.
    t.Mode = c.mode;
    Text.InOutRes = 0;
    c.write(t);
    EXPECT_EQ(Text.InOutRes, c.result) << c.mode;
    // The refusal comes before any byte is stored.
    EXPECT_EQ(t.BufPos, 0);
  }
}

TEST_F(StreamsTest, PendingResultSkipsItemsButWriteEndStillFlushes) {
  TextRec t;
  RecordingDriver::attach(t, true);
  Text.InOutRes = 7;
  write_text_shortstr(5, t, make_shortstring("abc"));
  write_text_sint(0, t, 12);
  write_text_uint(0, t, 12);
  write_text_char(0, t, 'x');
  // Unlike write_end, this call does nothing while a result is pending: no line end is stored and
  // no flush is made.
  writeln_end(t);
  EXPECT_EQ(t.BufPos, 0);
  EXPECT_EQ(RecordingDriver::flushes, 0);
  write_end(t);
  // The flush at the end of a statement does not depend on the result, and it leaves the pending 7
  // as it was.
  EXPECT_EQ(RecordingDriver::flushes, 1);
  EXPECT_EQ(RecordingDriver::all(), "");
  EXPECT_EQ(Text.InOutRes, 7);
}

TEST_F(StreamsTest, WritelnEndWritesTheLineEndOfTheAssignedStyle) {
  struct Case {
    std::int32_t style;
    const char* line_end;
  };
  // A style outside 0 to 2 writes no line end at all, but the statement is still flushed once.
  constexpr Case kCases[] = {{0, "\n"}, {1, "\r\n"}, {2, "\r"}, {3, ""}, {-1, ""}};
  for (const Case& c : kCases) {
    // The style is in place before attach sets the stream up.
    Text.DefaultTextLineBreakStyle = c.style;
    TextRec t;
    RecordingDriver::attach(t, true);
    write_text_char(0, t, 'a');
    writeln_end(t);
    EXPECT_EQ(RecordingDriver::all(), std::string("a") + c.line_end) << c.style;
    EXPECT_EQ(RecordingDriver::flushes, 1);
  }
}

TEST_F(StreamsTest, FailedWriteSkipsTheRestOfTheStatement) {
  FakeFile tty;
  // As a character device the file is written at each write_end, so the error shows without a
  // Flush.
  tty.file_type = platform::kFileTypeChar;
  tty.write_error = platform::kErrorDiskFull;
  TextRec t;
  open_writer(t, tty);
  write_text_shortstr(0, t, make_shortstring("ab"));
  write_end(t);
  EXPECT_EQ(Text.InOutRes, 101);
  EXPECT_EQ(Text.Errno, 0u);
  EXPECT_EQ(t.BufPos, 0);  // the failed bytes are gone
  EXPECT_EQ(t.Mode, fmOutput);
  write_text_shortstr(0, t, make_shortstring("cd"));
  write_end(t);
  // The pending 101 skips the second item, which leaves the buffer empty, so the device is not
  // called again.
  EXPECT_EQ(tty.write_calls, 1);
  EXPECT_EQ(t.BufPos, 0);
}

TEST_F(StreamsTest, EveryWriteFailureEndsAs101) {
  constexpr std::uint32_t kErrors[] = {platform::kErrorDiskFull, platform::kErrorWriteFault,
                                       platform::kErrorAccessDenied, platform::kErrorBrokenPipe};
  // Reading keeps these causes apart, with 5 for denied access and a plain end of input for a
  // broken pipe; writing turns each of them into 101.
  for (std::uint32_t error : kErrors) {
    FakeFile pipe;
    pipe.write_error = error;
    TextRec t;
    open_writer(t, pipe);
    Text.InOutRes = 0;
    write_text_shortstr(0, t, make_shortstring("x"));
    Flush(t);
    EXPECT_EQ(Text.InOutRes, 101) << error;
    EXPECT_EQ(Text.Errno, 0u);
  }
}

TEST_F(StreamsTest, WriteOnInvalidHandleGives101) {
  FakeFile gone;
  gone.closed = true;
  TextRec t;
  open_writer(t, gone);
  write_text_shortstr(0, t, make_shortstring("x"));
  // One byte does not fill the buffer, so the handle is first used here.
  Flush(t);
  EXPECT_EQ(Text.InOutRes, 101);
}

TEST_F(StreamsTest, FailingDeviceStillGetsEveryPiece) {
  FakeFile pipe;
  pipe.write_error = platform::kErrorWriteFault;
  TextRec t;
  open_writer(t, pipe);
  write_text_shortstr(600, t, make_shortstring("x"));
  // The item is 599 blanks and the 'x'. The first full buffer fails and sets 101, but the result
  // is not looked at again within an item, so the second full buffer is sent too and the last 88
  // bytes stay behind.
  EXPECT_EQ(pipe.write_calls, 2);
  EXPECT_EQ(t.BufPos, 600 - 512);
  EXPECT_EQ(Text.InOutRes, 101);
}

TEST_F(StreamsTest, ShortWritesAreContinued) {
  FakeFile pipe;
  pipe.write_limit = 100;
  TextRec t;
  open_writer(t, pipe);
  const std::string text(255, 'q');
  write_text_shortstr(300, t, make_shortstring(text));
  Flush(t);
  EXPECT_EQ(Text.InOutRes, 0);
  EXPECT_EQ(pipe.written, std::string(45, ' ') + text);
  // Each call takes up to 100 bytes, so the full buffer goes out as 100, 100 and 56 before Flush
  // sends the other 44.
  EXPECT_EQ(pipe.write_calls, 3 + 1);  // 256 in three calls, the last 44 in one
}

TEST_F(StreamsTest, DeviceTakingNothingGives101) {
  FakeFile pipe;
  pipe.write_limit = 0;
  TextRec t;
  open_writer(t, pipe);
  write_text_shortstr(0, t, make_shortstring("abc"));
  Flush(t);
  // Taking no bytes has to count as a failure, because carrying on as after a short write would
  // never make progress.
  EXPECT_EQ(Text.InOutRes, 101);
  EXPECT_EQ(t.BufPos, 0);
}

// A driver that never empties the buffer used to make a long write loop
// forever and a character write store past the buffer.
std::int16_t stuck_driver(TextRec&) { return 0; }

TEST_F(StreamsTest, DriverThatKeepsTheBufferFullCannotHangOrOverflow) {
  TextRec t;
  Assign(t, ShortString{});
  t.Mode = fmOutput;
  t.InOutFunc = stuck_driver;
  // After 256 blanks the driver is called and the buffer is still full, so the write gives up with
  // 101 instead of trying again.
  write_text_shortstr(300, t, make_shortstring("abc"));
  EXPECT_EQ(Text.InOutRes, 101);
  EXPECT_EQ(t.BufPos, 256);
  // With the 101 still pending the character would be skipped, and its own check for room would go
  // untested.
  Text.InOutRes = 0;
  write_text_char(0, t, 'x');
  EXPECT_EQ(Text.InOutRes, 101);
  EXPECT_EQ(t.BufPos, 256);
}

// A driver that leaves the position past the buffer fails every write that
// has a byte to put in; an empty item has none and never calls it.
int overrun_calls = 0;
// It reports success, so a caller can notice the bad position only by checking BufPos after the
// call.
std::int16_t overrun_driver(TextRec& t) {
  ++overrun_calls;
  t.BufPos = kTextBufSize + 10;
  return 0;
}

TEST_F(StreamsTest, DriverThatLeavesThePositionPastTheBufferFailsOnlyWritesOfBytes) {
  TextRec t;
  Assign(t, ShortString{});
  t.Mode = fmOutput;
  t.InOutFunc = overrun_driver;
  overrun_calls = 0;
  write_text_shortstr(300, t, make_shortstring("abc"));
  EXPECT_EQ(Text.InOutRes, 101);
  EXPECT_EQ(t.BufPos, kTextBufSize + 10);
  // How often the first write calls the driver is left open; the checks below count from here.
  const int calls = overrun_calls;
  Text.InOutRes = 0;
  // With no text and no padding there is no room to ask for, so the bad position goes unnoticed
  // and the result stays 0.
  write_text_shortstr(0, t, make_shortstring(""));
  EXPECT_EQ(Text.InOutRes, 0);
  EXPECT_EQ(overrun_calls, calls);
  write_text_shortstr(0, t, make_shortstring("d"));
  EXPECT_EQ(Text.InOutRes, 101);
  EXPECT_EQ(overrun_calls, calls + 1);
}

}  // namespace
