// The report's address texts and the walk over saved frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/testing.h"
#include "platform/process.h"
#include "runtime/errors.h"
#include "runtime/exitpath.h"
#include "runtime/fault_filter.h"
#include "runtime/modules.h"
#include "runtime/process_state.h"
#include "streams/textrec.h"

namespace {

namespace pt = platform::testing;

const void* code_at(std::uintptr_t offset) {
  return reinterpret_cast<const void*>(platform::GetModuleHandleA(nullptr) + offset);
}

TEST(HexStr, EightUpperCaseDigitsOfTheImageOffset) {
  EXPECT_EQ(HexStr(nullptr).view(), "00000000");
  EXPECT_EQ(HexStr(code_at(0x1A2B)).view(), "00001A2B");
  EXPECT_EQ(HexStr(code_at(0xABCDEF12)).view(), "ABCDEF12");
  EXPECT_EQ(HexStr(code_at(0)).view(), "00000000");
  EXPECT_EQ(SysBackTraceStr(code_at(0xF00D)).view(), "  $0000F00D");
  EXPECT_EQ(BackTraceStrFunc, &SysBackTraceStr);
}

// Saved frames as the frame pointer chain lays them out, and where a frame
// pointer points into them: on x86 and 64-bit Arm at the caller's frame
// pointer, then the return address; on 32-bit Arm at the saved pc, below it
// the return address, the stack pointer and the caller's frame pointer.
struct Frame {
#if defined(__arm__)
  void* next;
  const void* stack;
  const void* addr;
  const void* pc;
  void* pointer() { return &pc; }
#else
  void* next;
  const void* addr;
  void* pointer() { return &next; }
#endif
};

// Above every frame, and no address a program can read.
constexpr std::uintptr_t kUnreadableAddress =
    sizeof(void*) == 8 ? static_cast<std::uintptr_t>(0xFFFF800000000000u) : 0xFFFFFFF0u;

class FrameWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    pt::use_headless();
    Text = {};
    Runtime = {};
  }
  void TearDown() override {
    Runtime = {};
    Text = {};
  }

  // A rising chain of count frames; the last one has no caller.
  void chain(int count) {
    frames_.assign(static_cast<std::size_t>(count), Frame{});
    for (int i = 0; i < count; ++i) {
      frames_[i].addr = code_at(0x1000 + static_cast<std::uintptr_t>(i));
      frames_[i].next = i + 1 < count ? frames_[i + 1].pointer() : nullptr;
    }
  }

  // The lines Dump_Stack writes for the chain from frame on a stream whose
  // handle is of the given file type.
  static std::vector<std::string> walk(void* frame, std::uint32_t file_type) {
    pt::FakeFile file;
    file.file_type = file_type;
    TextRec stream;
    OpenStdIO(stream, fmOutput, pt::add_fake_file(file));
    Dump_Stack(stream, frame);
    Flush(stream);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = file.written.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      lines.push_back(file.written.substr(start, end - start));
    }
    return lines;
  }

  std::vector<Frame> frames_;
};

TEST_F(FrameWalk, WritesOneLinePerFrameUntilTheChainEnds) {
  chain(3);
  EXPECT_EQ(walk(frames_[0].pointer(), platform::kFileTypePipe),
            (std::vector<std::string>{"  $00001000", "  $00001001", "  $00001002"}));
  EXPECT_TRUE(walk(nullptr, platform::kFileTypePipe).empty());
}

TEST_F(FrameWalk, StopsAtANilAddressOrAFrameThatDoesNotRise) {
  chain(4);
  frames_[2].addr = nullptr;
  EXPECT_EQ(walk(frames_[0].pointer(), platform::kFileTypePipe).size(), 2u);
  chain(4);
  frames_[1].next = frames_[0].pointer();
  EXPECT_EQ(walk(frames_[0].pointer(), platform::kFileTypePipe).size(), 2u);
  // A frame that is its own caller does not rise either.
  chain(4);
  frames_[1].next = frames_[1].pointer();
  EXPECT_EQ(walk(frames_[0].pointer(), platform::kFileTypePipe).size(), 2u);
}

TEST_F(FrameWalk, LimitsTheLinesByTheKindOfStream) {
  chain(20);
  EXPECT_EQ(walk(frames_[0].pointer(), platform::kFileTypeChar).size(), 9u);
  EXPECT_EQ(walk(frames_[0].pointer(), platform::kFileTypePipe).size(), 20u);
  chain(300);
  EXPECT_EQ(walk(frames_[0].pointer(), platform::kFileTypeChar).size(), 9u);
  EXPECT_EQ(walk(frames_[0].pointer(), platform::kFileTypePipe).size(), 257u);
}

TEST_F(FrameWalk, FaultWhileReadingAFrameEndsTheWalkQuietly) {
  chain(2);
  frames_[1].next = reinterpret_cast<void*>(kUnreadableAddress);
  Process.program_stack_segment = platform::GetStackSegment();
  Install_Exception_Handlers();
  const auto lines = walk(frames_[0].pointer(), platform::kFileTypePipe);
  Remove_Exception_Handlers();
  // The fault the walk took is done with; its error stays for the check.
  Runtime.ExceptLevel = 0;
  EXPECT_EQ(lines, (std::vector<std::string>{"  $00001000", "  $00001001"}));
  EXPECT_EQ(Runtime.ErrorCode, 216);
}

}  // namespace
