/*
 * Checks how text streams are assigned, opened, flushed and closed, and how system errors become
 * I/O results. Each stream record carries its driver as function pointers, which the tests leave
 * at the default file driver or replace to see which calls are made. Text.InOutRes is shared by
 * all streams: while it is nonzero, Reset, Rewrite and Flush do nothing, so the tests clear it
 * between steps. Fake files show what was written and whether the handle was closed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "streams/textrec.h"
#include "streams_fixture.h"

namespace {

using platform::testing::FakeFile;

TEST_F(StreamsTest, AssignResetsTheWholeRecord) {
  TextRec t;
  // A nonzero fill, so that the zero and null fields checked below must have been set by Assign.
  std::memset(&t, 0x5A, sizeof t);
  t.Mode = fmOutput;
  Text.InOutRes = 9;  // Assign acts regardless
  Assign(t, make_shortstring("name"));
  EXPECT_EQ(t.Handle, UnusedHandle);
  EXPECT_EQ(t.Mode, fmClosed);
  EXPECT_EQ(t.BufSize, 256);
  EXPECT_EQ(t.BufPos, 0);
  EXPECT_EQ(t.BufEnd, 0);
  EXPECT_EQ(t.BufPtr, t.Buffer);
  EXPECT_EQ(t.OpenFunc, &FileOpenFunc);
  EXPECT_EQ(t.InOutFunc, nullptr);
  EXPECT_EQ(t.FlushFunc, nullptr);
  EXPECT_EQ(t.CloseFunc, nullptr);
  EXPECT_EQ(t.UserData[31], 0);
  EXPECT_STREQ(t.Name, "name");
  // LineEnd keeps its length in the first byte and the characters behind it.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(t.LineEnd + 1), t.LineEnd[0]), "\r\n");
  EXPECT_EQ(t.Buffer[0], 0);
  EXPECT_EQ(Text.InOutRes, 9);
}

TEST_F(StreamsTest, OpeningByNameIsRefused) {
  TextRec t;
  Assign(t, make_shortstring("answers.txt"));
  Reset(t);
  EXPECT_EQ(Text.InOutRes, 2);
  EXPECT_EQ(t.Mode, fmClosed);
  // With the 2 still pending, Rewrite would return at once and the next check would pass on
  // Reset's result.
  Text.InOutRes = 0;
  Rewrite(t);
  EXPECT_EQ(Text.InOutRes, 2);
  EXPECT_EQ(t.Mode, fmClosed);
}

// The zeroed record has no open function to call, so the refusal has to come first; Mode keeps its
// odd value to show that nothing was touched.
TEST_F(StreamsTest, OpenTextRefusesARecordNeverAssigned) {
  TextRec t{};
  t.Mode = 12345;
  OpenText(t, fmInput);
  EXPECT_EQ(Text.InOutRes, 102);
  EXPECT_EQ(t.Mode, 12345);
}

// An open function that succeeds without a file. It leaves Mode and Handle alone, and the
// InOutFunc it sets is the trace that it ran.
std::int16_t open_for_test(TextRec& t) {
  t.InOutFunc = RecordingDriver::write;
  t.CloseFunc = RecordingDriver::write;
  return 0;
}

TEST_F(StreamsTest, ResetAndRewriteWaitForAClearResultOpenTextDoesNot) {
  TextRec t;
  Assign(t, ShortString{});
  t.OpenFunc = open_for_test;
  Text.InOutRes = 4;
  Reset(t);
  Rewrite(t);
  EXPECT_EQ(t.Mode, fmClosed);
  EXPECT_EQ(t.InOutFunc, nullptr);  // the driver's open was never called
  OpenText(t, fmOutput);
  EXPECT_EQ(t.InOutFunc, &RecordingDriver::write);  // it was called this time
  EXPECT_EQ(t.Mode, fmClosed);                      // the pending result counts as a failed open
  EXPECT_EQ(Text.InOutRes, 4);
  // Removes the trace of the previous call, so that the check below proves a second one.
  t.InOutFunc = nullptr;
  Text.InOutRes = 0;
  OpenText(t, fmOutput);
  EXPECT_EQ(t.Mode, fmOutput);
  EXPECT_EQ(t.InOutFunc, &RecordingDriver::write);
}

// The three characters are still in the buffer when Reset is called, as a pipe is not written at
// each statement. Reset must write them out and close the old handle before it opens the record
// for input.
TEST_F(StreamsTest, ReopeningAnOutputStreamWritesItOutAndClosesIt) {
  FakeFile pipe;
  TextRec t;
  open_writer(t, pipe);
  const std::uint32_t handle = t.Handle;
  write_text_shortstr(0, t, make_shortstring("abc"));
  // The default driver refuses to open by name, which would leave the stream closed; this one lets
  // Reset succeed. It sets no handle, so the record ends with UnusedHandle.
  t.OpenFunc = open_for_test;
  Reset(t);
  EXPECT_EQ(pipe.written, "abc");
  EXPECT_TRUE(pipe.closed);
  EXPECT_NE(handle, UnusedHandle);
  EXPECT_EQ(t.Handle, UnusedHandle);
  EXPECT_EQ(t.Mode, fmInput);
  EXPECT_EQ(Text.InOutRes, 0);
}

TEST_F(StreamsTest, CloseKeepsStandardHandlesAndCharacterDevicesOpen) {
  FakeFile out;
  FakeFile tty;
  tty.file_type = platform::kFileTypeChar;
  // Has to come before SysInitStdIO, which takes the handles for its streams from here.
  platform::testing::set_std_handle(platform::kStdOutputHandle,
                                    platform::testing::add_fake_file(out));
  SysInitStdIO();
  write_text_shortstr(0, Text.StdOut, make_shortstring("report"));
  Close(Text.StdOut);
  EXPECT_EQ(out.written, "report");
  EXPECT_FALSE(out.closed);
  // A standard stream keeps its handle in the record after Close, while the terminal stream below
  // loses it although the device itself stays open.
  EXPECT_EQ(Text.StdOut.Handle, Text.StdOutputHandle);
  EXPECT_EQ(Text.StdOut.Mode, fmClosed);
  Close(Text.StdOut);
  EXPECT_EQ(Text.InOutRes, 103);

  Text.InOutRes = 0;
  TextRec t;
  open_writer(t, tty);
  Close(t);
  EXPECT_FALSE(tty.closed);
  EXPECT_EQ(t.Handle, UnusedHandle);
}

// The character waits in the buffer, so the disk-full error turns up only inside Close. Close must
// report it as 101 and still release the handle and mark the record closed.
TEST_F(StreamsTest, CloseFinishesEvenWhenTheLastWriteFails) {
  FakeFile pipe;
  pipe.write_error = platform::kErrorDiskFull;
  TextRec t;
  open_writer(t, pipe);
  write_text_char(0, t, 'a');
  Close(t);
  EXPECT_EQ(Text.InOutRes, 101);
  EXPECT_EQ(t.Mode, fmClosed);
  EXPECT_TRUE(pipe.closed);
}

TEST_F(StreamsTest, FlushByMode) {
  struct Case {
    std::int32_t mode;
    std::uint16_t result;
  };
  constexpr Case kCases[] = {{fmInput, 105}, {fmClosed, 103}, {fmInOut, 103}};
  for (const Case& c : kCases) {
    TextRec t;
    RecordingDriver::attach(t, false);
    // Set after attach, which puts the record in output mode.
    t.Mode = c.mode;
    Text.InOutRes = 0;
    Flush(t);
    EXPECT_EQ(Text.InOutRes, c.result);
    EXPECT_TRUE(RecordingDriver::pieces.empty());
  }
  TextRec t;
  // Without a flush function, Flush has to hand the buffer to InOutFunc.
  RecordingDriver::attach(t, false);
  Text.InOutRes = 0;
  write_text_char(0, t, 'a');
  // A pending result makes Flush leave the buffer as it is; the character is still there for the
  // second Flush, once the result is cleared.
  Text.InOutRes = 1;
  Flush(t);
  EXPECT_TRUE(RecordingDriver::pieces.empty());
  Text.InOutRes = 0;
  Flush(t);
  EXPECT_EQ(RecordingDriver::all(), "a");
}

TEST_F(StreamsTest, SysInitStdIOOpensTheFiveStreamsWithoutDeviceCalls) {
  FakeFile in;
  FakeFile out;
  FakeFile err;
  // Only standard output is a terminal; the other two stay pipes, which decides whether a stream
  // gets a FlushFunc.
  out.file_type = platform::kFileTypeChar;
  using platform::testing::add_fake_file;
  using platform::testing::set_std_handle;
  set_std_handle(platform::kStdInputHandle, add_fake_file(in));
  set_std_handle(platform::kStdOutputHandle, add_fake_file(out));
  set_std_handle(platform::kStdErrorHandle, add_fake_file(err));
  // A result left from before must not keep the streams from being opened.
  Text.InOutRes = 8;
  SysInitStdIO();
  EXPECT_EQ(Text.Input.Mode, fmInput);
  EXPECT_EQ(Text.Input.Handle, Text.StdInputHandle);
  EXPECT_EQ(Text.Input.InOutFunc, &FileReadFunc);
  EXPECT_EQ(Text.Input.FlushFunc, nullptr);
  for (TextRec* t : {&Text.Output, &Text.StdOut}) {
    EXPECT_EQ(t->Mode, fmOutput);
    EXPECT_EQ(t->Handle, Text.StdOutputHandle);
    EXPECT_EQ(t->FlushFunc, &FileWriteFunc);  // a terminal gets every statement at once
  }
  for (TextRec* t : {&Text.ErrOutput, &Text.StdErr}) {
    EXPECT_EQ(t->Handle, Text.StdErrorHandle);
    EXPECT_EQ(t->InOutFunc, &FileWriteFunc);
    EXPECT_EQ(t->FlushFunc, nullptr);  // a pipe gets blocks
    EXPECT_EQ(t->CloseFunc, &FileCloseFunc);
    EXPECT_EQ(t->OpenFunc, &FileOpenFunc);
  }
  EXPECT_EQ(&get_input(), &Text.Input);
  EXPECT_EQ(&get_output(), &Text.Output);
  EXPECT_EQ(in.read_calls + out.write_calls + err.write_calls, 0);

  Text.InOutRes = 0;
  write_text_shortstr(0, Text.Output, make_shortstring("now"));
  // Ends the statement by calling FlushFunc where there is one: "now" arrives at once, while
  // "later" stays buffered until the explicit Flush.
  write_end(Text.Output);
  write_text_shortstr(0, Text.ErrOutput, make_shortstring("later"));
  write_end(Text.ErrOutput);
  EXPECT_EQ(out.written, "now");
  EXPECT_EQ(err.written, "");
  Flush(Text.ErrOutput);
  EXPECT_EQ(err.written, "later");
}

// No Flush is called, so the text must have reached the console by the time writeln_end returns.
TEST_F(StreamsTest, StandardOutputOfTheHeadlessConsoleGetsEachStatement) {
  SysInitStdIO();
  write_text_shortstr(0, Text.StdOut, make_shortstring("Runtime error "));
  write_text_sint(0, Text.StdOut, 106);
  writeln_end(Text.StdOut);
  EXPECT_EQ(platform::testing::take_stdout(), "Runtime error 106\r\n");
  EXPECT_EQ(Text.InOutRes, 0);
}

// The samples from 19 to 31 are shifted by 131, so 19 gives 150 and 31 gives 162, with 18 and 33
// passing unchanged just outside. Some codes share a result, such as 32, 145 and 183, which all
// give 5. A code wider than the 16-bit result keeps its low half: 0x12345 becomes 0x2345.
TEST_F(StreamsTest, ErrnoMapsToIOResults) {
  struct Case {
    std::uint32_t error;
    std::uint16_t result;
  };
  constexpr Case kCases[] = {
      {19, 150}, {25, 156},  {31, 162}, {18, 18}, {32, 5},    {33, 33},          {145, 5},
      {183, 5},  {112, 101}, {2, 2},    {6, 6},   {109, 109}, {0x12345, 0x2345},
  };
  for (const Case& c : kCases) {
    Text.Errno = c.error;
    Text.InOutRes = 0;
    Errno2InOutRes();
    EXPECT_EQ(Text.InOutRes, c.result) << c.error;
    // The error is used up by the conversion, so it cannot be reported a second time.
    EXPECT_EQ(Text.Errno, 0u);
  }
}

}  // namespace
