/*
 * Checks number input from a TextRec against scripted input: open_reader ties the record to a
 * FakeFile holding the given pieces, and read_reply takes one number and then the rest of its
 * line. The outcome shows in the stored value, in Text.InOutRes and, where it matters, in the
 * buffer position and the count of reads from the file. Text.InOutRes is shared by the streams and
 * stops reading while it is not 0, so a test has to clear it before it goes on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "streams/textrec.h"
#include "streams_fixture.h"

namespace {

using platform::testing::FakeFile;

// Reads one number and the rest of its line, as the drill's Read does.
struct Reply {
  std::int32_t value;
  std::uint16_t result;
};
Reply read_reply(TextRec& t) {
  // No case expects this start value, so a 0 in the reply was stored by the read.
  std::int32_t v = -99;
  read_text_sint(t, v);
  const std::uint16_t result = Text.InOutRes;
  // Cleared once it is copied, because readln_end does nothing while a result is pending; the next
  // read would then start in the middle of this line.
  Text.InOutRes = 0;
  readln_end(t);
  return {v, result};
}

TEST_F(StreamsTest, NumberReplies) {
  struct Case {
    const char* input;
    std::int32_t value;
    std::uint16_t result;
  };
  // A token runs to the next blank, control byte or line end and is converted whole: "12abc" gives
  // 0 and 106, while "12 abc" gives 12 and leaves the rest to readln_end. 2147483648 is one above
  // the largest signed 32-bit value and fails; 40000, too big for 16 bits, passes. Blank lines
  // before a number are skipped, and input without a number gives 0 and no error.
  const Case kCases[] = {
      {"7\r\n", 7, 0},
      {"+7\r\n", 7, 0},
      {"-0\r\n", 0, 0},
      {"$1F\r\n", 31, 0},
      {"12abc\r\n", 0, 106},
      {"12 abc\r\n", 12, 0},
      {"2147483648\r\n", 0, 106},
      {"999999999999\r\n", 0, 106},
      {"40000\r\n", 40000, 0},
      {"   \r\n\t \r\n  42  \r\n", 42, 0},
      {"\x01\x1f 5", 5, 0},
      {"", 0, 0},
      {"  \r\n", 0, 0},
  };
  for (const Case& c : kCases) {
    FakeFile pipe;
    TextRec t;
    open_reader(t, pipe, {c.input});
    const Reply r = read_reply(t);
    EXPECT_EQ(r.value, c.value) << c.input;
    EXPECT_EQ(r.result, c.result) << c.input;
  }
}

TEST_F(StreamsTest, LineEndsCrLfLfAndLoneCr) {
  FakeFile pipe;
  TextRec t;
  // After a lone CR the next byte starts the next line and stays unread.
  open_reader(t, pipe, {"1 a\r\n2 b\n3 c\r4 d\r\n\n\r\n5\n"});
  for (std::int32_t want : {1, 2, 3, 4}) EXPECT_EQ(read_reply(t).value, want);
  readln_end(t);  // the empty LF line
  readln_end(t);  // the empty CR LF line
  // A number read passes over blank lines itself, so this shows that the two calls above took no
  // more than their empty lines; one line further and the 5 would be gone.
  EXPECT_EQ(read_reply(t).value, 5);
  EXPECT_EQ(Text.InOutRes, 0);
}

TEST_F(StreamsTest, CtrlZAtTheStartStopsAllLaterReads) {
  FakeFile pipe;
  TextRec t;
  // The literal is split because a hex escape takes in every hex digit that follows, so the 5
  // would become part of it.
  open_reader(t, pipe,
              {" \x1a"
               "5\r\n6\r\n"});
  // The first pass consumes the blank, then the position rests on the byte 26 at index 1. Later
  // passes find that byte in the buffer, so the file is read just once.
  for (int i = 0; i < 3; ++i) {
    const Reply r = read_reply(t);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(t.Buffer[t.BufPos], 26);
  }
  EXPECT_EQ(pipe.read_calls, 1);
}

TEST_F(StreamsTest, CtrlZInsideALineEndsTheTokenAndStaysUnread) {
  struct Case {
    const char* input;
    std::int32_t mark_at;  // where the byte 26 stays for good
  };
  // Right behind the token, or behind the rest of the line that readln_end
  // is skipping.
  constexpr Case kCases[] = {{"12\x1a"
                              "34\r\n56\r\n",
                              2},
                             {"12 ab\x1a"
                              "34\r\n56\r\n",
                              5}};
  for (const Case& c : kCases) {
    FakeFile pipe;
    TextRec t;
    open_reader(t, pipe, {c.input});
    EXPECT_EQ(read_reply(t).value, 12) << c.input;
    EXPECT_EQ(t.BufPos, c.mark_at) << c.input;
    // This read starts at the mark, so it reaches neither the 34 behind it nor the 56 on the next
    // line.
    EXPECT_EQ(read_reply(t).value, 0) << c.input;
    EXPECT_EQ(t.BufPos, c.mark_at) << c.input;
  }
}

TEST_F(StreamsTest, CtrlZIsASeparatorWhenItMarksNoEnd) {
  Text.CtrlZMarksEOF = false;
  FakeFile pipe;
  TextRec t;
  open_reader(t, pipe,
              {"\x1a"
               "12\x1a"
               "34\r\n56\r\n"});
  // The first byte 26 is skipped like a blank and the second ends the token; readln_end then
  // passes over the 34 to the line end.
  EXPECT_EQ(read_reply(t).value, 12);
  EXPECT_EQ(read_reply(t).value, 56);
}

TEST_F(StreamsTest, EndOfInputReadsZeroWithoutError) {
  FakeFile pipe;
  TextRec t;
  open_reader(t, pipe, {"3"});
  EXPECT_EQ(read_reply(t).value, 3);
  for (int i = 0; i < 3; ++i) {
    const Reply r = read_reply(t);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.result, 0);
  }
  // read_reply clears the result before it calls readln_end, so this checks that skipping a line
  // at the end of input leaves no error either.
  EXPECT_EQ(Text.InOutRes, 0);
}

TEST_F(StreamsTest, TokenOfThreeHundredNinesIsCutAt255) {
  FakeFile pipe;
  TextRec t;
  open_reader(t, pipe, {std::string(300, '9') + "\r\n7\r\n"});
  std::int32_t v = -1;
  read_text_sint(t, v);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(Text.InOutRes, 106);
  // The token ended after 255 bytes; the other 45 nines are still unread.
  EXPECT_EQ(t.BufPos, 255);
  EXPECT_EQ(t.Buffer[t.BufPos], '9');
  // With 106 still pending readln_end would skip nothing, and the next read would start on the
  // leftover nines instead of the 7.
  Text.InOutRes = 0;
  readln_end(t);
  EXPECT_EQ(read_reply(t).value, 7);
}

TEST_F(StreamsTest, CrAsLastByteInBufferFetchesMoreToFindItsLf) {
  FakeFile pipe;
  TextRec t;
  open_reader(t, pipe, {"5\r", "\n8\r\n9\r\n"});
  EXPECT_EQ(read_reply(t).value, 5);
  // The second read comes from readln_end, which has to see the byte after the CR. Were the LF
  // left behind, the next call would take it for an empty line and the 8 would be read instead of
  // the 9.
  EXPECT_EQ(pipe.read_calls, 2);
  readln_end(t);  // must skip the line "8", not an empty line
  EXPECT_EQ(read_reply(t).value, 9);
}

TEST_F(StreamsTest, LineLongerThanTheBufferIsSkippedWhole) {
  FakeFile pipe;
  TextRec t;
  open_reader(t, pipe, {"1 " + std::string(700, 'x') + "\r\n2\r\n"});
  EXPECT_EQ(read_reply(t).value, 1);
  // The input is 707 bytes, fetched as 256, 256 and 195; the end of the long line lies in the
  // third piece.
  EXPECT_EQ(pipe.read_calls, 3);
  EXPECT_EQ(read_reply(t).value, 2);
}

TEST_F(StreamsTest, TokensAndSeparatorsSpanReads) {
  FakeFile pipe;
  TextRec t;
  // The pieces cut 1234 in three, part a CR from its LF and a minus sign from its digits, and put
  // a blank line between the numbers.
  open_reader(t, pipe, {"1", "23", "4\r", "\n", "  ", "\r\n", " -", "56", "\r\n"});
  EXPECT_EQ(read_reply(t).value, 1234);
  EXPECT_EQ(read_reply(t).value, -56);
  EXPECT_EQ(Text.InOutRes, 0);
}

TEST_F(StreamsTest, FailingReadsLeaveTheMappedResult) {
  struct Case {
    std::uint32_t error;
    bool closed;
    std::uint16_t result;
  };
  constexpr Case kCases[] = {
      {0, true, 6},  // the handle is no longer valid
      {platform::kErrorReadFault, false, 161},
      {platform::kErrorAccessDenied, false, 5},
      {platform::kErrorBrokenPipe, false, 0},  // the writer has gone: end of input
  };
  for (const Case& c : kCases) {
    FakeFile pipe;
    pipe.read_error = c.error;
    pipe.closed = c.closed;
    TextRec t;
    open_reader(t, pipe, {"5\r\n"});
    // The case before may have left its result here, which would stop this read before it reached
    // the file.
    Text.InOutRes = 0;
    std::int32_t v = -1;
    read_text_sint(t, v);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(Text.InOutRes, c.result) << c.error;
    EXPECT_EQ(Text.Errno, 0u);
  }
}

TEST_F(StreamsTest, ReadingAStreamNotOpenForInput) {
  struct Case {
    std::int32_t mode;
    std::uint16_t result;
  };
  constexpr Case kCases[] = {{fmOutput, 104}, {fmClosed, 103}, {fmInOut, 103}, {0, 103}};
  for (const Case& c : kCases) {
    // The record gets nothing but a mode, so the refusal rests on Mode alone.
    TextRec t{};
    t.Mode = c.mode;
    Text.InOutRes = 0;
    std::int32_t v = -1;
    read_text_sint(t, v);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(Text.InOutRes, c.result) << c.mode;
    // Cleared so that the second check sees the result of readln_end and not that of the read.
    Text.InOutRes = 0;
    readln_end(t);
    EXPECT_EQ(Text.InOutRes, c.result) << c.mode;
  }
}

TEST_F(StreamsTest, PendingResultStopsReadsButClearsTheDestination) {
  FakeFile pipe;
  TextRec t;
  open_reader(t, pipe, {"5\r\n"});
  Text.InOutRes = 3;
  std::int32_t v = -1;
  read_text_sint(t, v);
  readln_end(t);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(Text.InOutRes, 3);
  EXPECT_EQ(pipe.read_calls, 0);
  Text.InOutRes = 0;
  // The stopped calls consumed nothing, so the 5 is still there once the result is cleared.
  EXPECT_EQ(read_reply(t).value, 5);
}

std::int16_t counting_flush(TextRec&) {
  ++RecordingDriver::flushes;
  return 0;
}

TEST_F(StreamsTest, ReadlnEndAtEndOfInputCallsTheInputFlush) {
  FakeFile pipe;
  TextRec t;
  open_reader(t, pipe, {"ab"});
  t.FlushFunc = counting_flush;
  // The counter is static and shared with other tests, so it starts from 0 here.
  RecordingDriver::flushes = 0;
  readln_end(t);  // the line ends with the input
  EXPECT_EQ(RecordingDriver::flushes, 1);
  readln_end(t);  // nothing more at all
  EXPECT_EQ(RecordingDriver::flushes, 2);
}

TEST_F(StreamsTest, NextCharKeepsAtMostTheLimit) {
  FakeFile pipe;
  TextRec t;
  open_reader(t, pipe, {"abcdef"});
  ASSERT_TRUE(CheckRead(t));
  ShortString s;
  ReadNumeric(t, s, 3);
  EXPECT_EQ(s.view(), "abc");
  // The string already holds 3 characters, so the 'd' is dropped, yet the call reports success and
  // the position moves on to 'e'.
  EXPECT_TRUE(NextChar(t, s, 3));  // consumed, not kept
  EXPECT_EQ(s.view(), "abc");
  EXPECT_EQ(t.Buffer[t.BufPos], 'e');
}

}  // namespace
