// The console input's end: a redirected standard input (a scripted file)
// read as key records, and the end of the input reported once nothing is
// left queued.
#include "platform/console_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/testing.h"

namespace platform {
namespace {

constexpr Handle kIn = 0;

// Takes every record until the input reports its end; the characters of
// the press records, whether the end came, and the error that reported it.
struct Drained {
  std::string presses;
  int releases = 0;
  bool ended = false;
  std::uint32_t error = 0;
};

Drained drain(Handle h) {
  Drained d;
  for (int guard = 0; guard < 10000; ++guard) {
    std::uint32_t count = 0;
    if (!GetNumberOfConsoleInputEvents(h, &count)) {
      d.error = GetLastError();
      d.ended = d.error == kErrorHandleEof;
      return d;
    }
    InputRecord r{};
    std::uint32_t read = 0;
    if (count == 0 || !ReadConsoleInputA(h, &r, 1, &read) || read != 1) continue;
    if (r.KeyEvent.bKeyDown) {
      d.presses.push_back(static_cast<char>(r.KeyEvent.AsciiChar));
    } else {
      ++d.releases;
    }
  }
  return d;
}

class RedirectedInput : public ::testing::Test {
 protected:
  void SetUp() override { testing::use_headless(); }

  Handle redirect(std::vector<std::string> chunks) {
    file_.reads = std::move(chunks);
    const Handle h = testing::add_fake_file(file_);
    testing::set_std_handle(kStdInputHandle, h);
    return h;
  }

  testing::FakeFile file_;
};

TEST_F(RedirectedInput, EachByteIsAKeyAndLineEndsAreOneEnter) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::string presses;
  };
  const Case cases[] = {
      {"LF", {"2\n15\n"}, "2\r15\r"},
      {"CR LF", {"2\r\n", "\r\n"}, "2\r\r"},
      {"CR LF split between reads", {"7\r", "\n8"}, "7\r8"},
      {"no line end at the end", {"12"}, "12"},
      {"code page 866 bytes pass unchanged", {"\x8c\xa0"}, "\x8c\xa0"},
      {"empty", {}, ""},
  };
  for (const Case& c : cases) {
    testing::use_headless();
    const Handle h = redirect(c.chunks);
    const Drained d = drain(h);
    EXPECT_EQ(d.presses, c.presses) << c.name;
    EXPECT_EQ(d.releases, static_cast<int>(c.presses.size())) << c.name;
    EXPECT_TRUE(d.ended) << c.name;
  }
}

TEST_F(RedirectedInput, EndIsReportedOnlyAfterTheLastRecordAndStays) {
  const Handle h = redirect({"5"});
  std::uint32_t count = 0;
  ASSERT_TRUE(GetNumberOfConsoleInputEvents(h, &count));
  EXPECT_EQ(count, 2u);  // press and release
  InputRecord r[2]{};
  std::uint32_t read = 0;
  ASSERT_TRUE(ReadConsoleInputA(h, r, 2, &read));
  EXPECT_EQ(read, 2u);
  for (int i = 0; i < 2; ++i) {
    count = 9;
    EXPECT_FALSE(GetNumberOfConsoleInputEvents(h, &count));
    EXPECT_EQ(GetLastError(), kErrorHandleEof);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(ReadConsoleInputA(h, r, 1, &read));
    EXPECT_EQ(read, 0u);
  }
  Sleep(1);  // no input to wait on: a plain sleep, and it comes back
}

// The input ends, and says why: a failed read is no end of file.
TEST_F(RedirectedInput, AFailingReadEndsTheInputWithItsError) {
  file_.read_error = kErrorReadFault;
  const Handle h = redirect({"123"});
  const Drained d = drain(h);
  EXPECT_EQ(d.presses, "");
  EXPECT_EQ(d.error, kErrorReadFault);
}

TEST_F(RedirectedInput, OnlyStandardInputIsConsoleInput) {
  const Handle in = redirect({"1"});
  testing::FakeFile other;
  other.reads = {"2"};
  const Handle h = testing::add_fake_file(other);
  std::uint32_t count = 0;
  for (Handle not_input : {Handle{7}, h}) {
    EXPECT_FALSE(GetNumberOfConsoleInputEvents(not_input, &count));
    EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  }
  EXPECT_EQ(other.read_calls, 0);
  EXPECT_EQ(drain(in).presses, "1");
}

TEST(HeadlessInputEnd, PushedRecordsComeFirstThenTheEnd) {
  testing::use_headless();
  InputRecord r{};
  r.EventType = kKeyEvent;
  r.KeyEvent.bKeyDown = 1;
  r.KeyEvent.AsciiChar = '4';
  testing::push_input(r);
  testing::end_input();
  const Drained d = drain(kIn);
  EXPECT_EQ(d.presses, "4");
  EXPECT_TRUE(d.ended);
  testing::use_headless();  // a fresh console has not ended
  std::uint32_t count = 9;
  EXPECT_TRUE(GetNumberOfConsoleInputEvents(kIn, &count));
  EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace platform
