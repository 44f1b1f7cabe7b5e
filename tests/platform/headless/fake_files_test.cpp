// The scripted files behind handles and the headless process services.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/headless/testing.h"
#include "platform/process.h"

namespace platform {
namespace {

// The handle table is shared state, so each test starts from a fresh one and no redirection
// carries over.
class FakeFiles : public ::testing::Test {
 protected:
  void SetUp() override { testing::use_headless(); }
};

TEST_F(FakeFiles, ReadsTakeFromTheFrontOfEachChunkWithoutMergingThem) {
  testing::FakeFile file;
  file.reads = {"hello", "", "ab"};
  Handle h = testing::add_fake_file(file);
  char buf[8];
  std::uint32_t n = 99;
  // Asking for 3 bytes splits "hello", and the next read gets only the remaining "lo" although 8
  // would fit. The empty chunk costs a read of its own with zero bytes, then "ab" comes, and reads
  // past the script keep succeeding with nothing.
  const std::pair<std::uint32_t, std::string> expected[] = {{3, "hel"}, {8, "lo"}, {8, ""},
                                                            {8, "ab"},  {8, ""},   {8, ""}};
  for (const auto& [count, text] : expected) {
    ASSERT_TRUE(ReadFile(h, buf, count, &n));
    EXPECT_EQ(std::string(buf, n), text);
  }
  EXPECT_EQ(file.read_calls, 6);
  EXPECT_EQ(file.reads.size(), 3u);  // the script stays as the test wrote it
}

TEST_F(FakeFiles, ErrorsShortWritesTypesAndClose) {
  testing::FakeFile file;
  file.write_limit = 2;
  file.file_type = kFileTypeDisk;
  Handle h = testing::add_fake_file(file);
  std::uint32_t n = 0;
  // A short write still succeeds; only the count tells that 2 of the 4 bytes were taken.
  ASSERT_TRUE(WriteFile(h, "abcd", 4, &n));
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(file.written, "ab");
  EXPECT_EQ(GetFileType(h), kFileTypeDisk);
  // The handle refers to the test's own object, so errors set after it was added take effect, and
  // the object must outlive its use.
  file.write_error = kErrorDiskFull;
  file.read_error = kErrorReadFault;
  EXPECT_FALSE(WriteFile(h, "x", 1, &n));
  EXPECT_EQ(GetLastError(), kErrorDiskFull);
  char buf[4];
  EXPECT_FALSE(ReadFile(h, buf, 4, &n));
  EXPECT_EQ(GetLastError(), kErrorReadFault);
  EXPECT_EQ(n, 0u);
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_TRUE(file.closed);
  // With the scripted error cleared, the failure below can come only from the closed handle.
  file.write_error = 0;
  EXPECT_FALSE(WriteFile(h, "x", 1, &n));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  EXPECT_FALSE(CloseHandle(h));
}

TEST_F(FakeFiles, StandardHandlesCanBeRedirectedToAFake) {
  testing::FakeFile out;
  Handle h = testing::add_fake_file(out);
  testing::set_std_handle(kStdOutputHandle, h);
  EXPECT_EQ(GetStdHandle(kStdInputHandle), 0u);
  EXPECT_EQ(GetStdHandle(kStdOutputHandle), h);
  EXPECT_EQ(GetStdHandle(kStdErrorHandle), 2u);
  EXPECT_EQ(GetStdHandle(-1), kInvalidHandle);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  std::uint32_t mode = 0;
  EXPECT_FALSE(GetConsoleMode(h, &mode));
  // A fresh console also undoes the redirection, so output is handle 1 again.
  testing::use_headless();
  EXPECT_EQ(GetStdHandle(kStdOutputHandle), 1u);
}

TEST(Process, HeadlessTicksAndExit) {
  // The count starts 16 ticks short of the 32-bit wrap, so going on to 5 is 21 ticks in unsigned
  // arithmetic.
  testing::use_headless({.tick_count = 0xFFFFFFF0u});
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  testing::set_tick_count(5);
  EXPECT_EQ(GetTickCount(), 5u);
  // The headless exit throws instead of ending the process, which lets the test see the code and
  // go on.
  try {
    ExitProcess(217);
    FAIL() << "ExitProcess returned";
  } catch (const testing::ProcessExit& e) {
    EXPECT_EQ(e.code, 217u);
  }
}

}  // namespace
}  // namespace platform
