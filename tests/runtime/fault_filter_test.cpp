// The fault filter called directly with made-up faults.
#include "runtime/fault_filter.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/exceptions.h"
#include "runtime/fpu.h"
#include "runtime/process_state.h"

namespace {

using namespace platform;

// Code bytes that are not a prefetch, and a prefetch with a segment prefix.
const std::uint8_t kPlainCode[16] = {0x90, 0x90, 0x90, 0x90};
const std::uint8_t kPrefetchCode[16] = {0x3E, 0x0F, 0x18, 0x00};

// Feeds the filter invented records and contexts, so no real fault happens and the redirected
// instruction pointer is inspected but never run. Runtime and Process are globals and are cleared
// on both sides of each test.
class FaultFilter : public ::testing::Test {
 protected:
  void SetUp() override {
    Runtime = {};
    Process = {};
    Process.program_stack_segment = kProgramStack;
  }
  void TearDown() override {
    Runtime = {};
    Process = {};
  }

  // Builds record and context afresh for each call, so afterwards context_.Ip differs from address
  // only if the filter changed it. The stack and frame values are mere markers that the tests look
  // for again. Runtime is left alone: repeated calls nest.
  std::int32_t raise(std::uint32_t code, const void* address = kPlainCode,
                     std::uint32_t segment = kProgramStack) {
    record_ = FaultRecord{};
    record_.ExceptionCode = code;
    record_.ExceptionAddress = address;
    context_ = FaultContext{reinterpret_cast<std::uintptr_t>(address), 0x1000, 0x2000, segment};
    ExceptionPointers fault{&record_, &context_};
    return SysWin32_I386_Exception_Handler(&fault);
  }

  FaultRecord record_{};
  FaultContext context_{};
};

struct ErrorCase {
  std::uint32_t code;
  std::uint8_t error;
  bool reset_fpu;
};

// The last five rows test the fallback by severity: 0xE0434352 has both top bits set and gives
// 217, while 0x40010005 has only the second one set and gives 255.
constexpr ErrorCase kErrors[] = {
    {kStatusAccessViolation, 216, true},
    {kStatusIllegalInstruction, 216, true},
    {kStatusArrayBoundsExceeded, 201, false},
    {kStatusFloatDenormalOperand, 206, true},
    {kStatusFloatDivideByZero, 200, true},
    {kStatusFloatInexactResult, 207, true},
    {kStatusFloatInvalidOperation, 207, true},
    {kStatusFloatOverflow, 205, true},
    {kStatusFloatStackCheck, 207, true},
    {kStatusFloatUnderflow, 206, true},
    {kStatusIntegerDivideByZero, 200, true},
    {kStatusIntegerOverflow, 215, false},
    {kStatusPrivilegedInstruction, 218, false},
    {kStatusStackOverflow, 202, false},
    {kStatusControlCExit, 217, true},
    // Unlisted codes: error severity (both top bits) or not.
    {kStatusBreakpoint, 255, true},
    {0xE0434352u, 217, true},
    {0xC0000409u, 217, true},
    {0x40010005u, 255, true},
    {0x00000001u, 255, true},
};

// Accepting a fault means recording it in the slot of the current level and resuming at
// JumpToHandleErrorFrame instead of at the faulting code. Runtime is cleared for each row because
// the table has 20 rows and only 16 faults can nest.
TEST_F(FaultFilter, AcceptsEachCodeWithItsErrorAndResetFlag) {
  for (const ErrorCase& c : kErrors) {
    Runtime = {};
    ASSERT_EQ(raise(c.code), kExceptionContinueExecution) << std::hex << c.code;
    EXPECT_EQ(Runtime.ExceptLevel, 1) << std::hex << c.code;
    EXPECT_EQ(Runtime.ExceptEip[0], kPlainCode) << std::hex << c.code;
    EXPECT_EQ(Runtime.ExceptError[0], c.error) << std::hex << c.code;
    EXPECT_EQ(Runtime.ResetFPU[0], c.reset_fpu) << std::hex << c.code;
    EXPECT_EQ(context_.Ip, reinterpret_cast<std::uintptr_t>(&JumpToHandleErrorFrame));
    // The stack and frame stay the faulting routine's.
    EXPECT_EQ(context_.Sp, 0x1000u);
    EXPECT_EQ(context_.Fp, 0x2000u);
  }
}

// A declined fault must leave no trace: no level is taken and the instruction pointer stays, so
// that the search for another handler sees the fault as it was raised.
TEST_F(FaultFilter, DeclinesAFaultOnAnotherStack) {
  EXPECT_EQ(raise(kStatusAccessViolation, kPlainCode, kForeignStack), kExceptionContinueSearch);
  EXPECT_EQ(Runtime.ExceptLevel, 0);
  EXPECT_EQ(context_.Ip, reinterpret_cast<std::uintptr_t>(kPlainCode));
}

// Absorbing means continuing with the instruction pointer unchanged and nothing recorded. The same
// bytes with a division error take the normal path, so the code bytes alone do not excuse a fault.
TEST_F(FaultFilter, AbsorbsAnAccessViolationOfAPrefetch) {
  EXPECT_EQ(raise(kStatusAccessViolation, kPrefetchCode), kExceptionContinueExecution);
  EXPECT_EQ(Runtime.ExceptLevel, 0);
  EXPECT_EQ(context_.Ip, reinterpret_cast<std::uintptr_t>(kPrefetchCode));
  // Only an access violation is absorbed.
  EXPECT_EQ(raise(kStatusIntegerDivideByZero, kPrefetchCode), kExceptionContinueExecution);
  EXPECT_EQ(Runtime.ExceptLevel, 1);
}

// While sse_check is set, an illegal instruction is an answer and not an error: the filter clears
// os_supports_sse and resumes 3 bytes further on, past the probing instruction. With sse_check
// off, the same fault is recorded as error 216 and the SSE flag is left as it was.
TEST_F(FaultFilter, StepsOverTheSseProbeOnlyWhileItRuns) {
  Process.os_supports_sse = true;
  Process.sse_check = true;
  EXPECT_EQ(raise(kStatusIllegalInstruction), kExceptionContinueExecution);
  EXPECT_FALSE(Process.os_supports_sse);
  EXPECT_EQ(Runtime.ExceptLevel, 0);
  EXPECT_EQ(context_.Ip, reinterpret_cast<std::uintptr_t>(kPlainCode) + 3);

  Process.sse_check = false;
  Process.os_supports_sse = true;
  EXPECT_EQ(raise(kStatusIllegalInstruction), kExceptionContinueExecution);
  EXPECT_TRUE(Process.os_supports_sse);
  EXPECT_EQ(Runtime.ExceptLevel, 1);
  EXPECT_EQ(Runtime.ExceptError[0], 216);
}

// Levels 0 to 15 fill up with alternating codes, each at its own address, to show that every fault
// lands in its own slot: i = 14 is even and stores 202, i = 15 is odd and stores 200. With all
// slots taken, the next fault must be declined without writing past the arrays.
TEST_F(FaultFilter, DeclinesTheSeventeenthNestedFault) {
  for (int i = 0; i < kMaxExceptLevel; ++i) {
    const std::uint32_t code = i % 2 ? kStatusIntegerDivideByZero : kStatusStackOverflow;
    ASSERT_EQ(raise(code, kPlainCode + i), kExceptionContinueExecution) << i;
  }
  EXPECT_EQ(Runtime.ExceptLevel, kMaxExceptLevel);
  EXPECT_EQ(Runtime.ExceptEip[15], kPlainCode + 15);
  EXPECT_EQ(Runtime.ExceptError[14], 202);
  EXPECT_EQ(Runtime.ExceptError[15], 200);
  EXPECT_EQ(raise(kStatusAccessViolation), kExceptionContinueSearch);
  EXPECT_EQ(Runtime.ExceptLevel, kMaxExceptLevel);
  EXPECT_EQ(context_.Ip, reinterpret_cast<std::uintptr_t>(kPlainCode));
}

struct PrefetchCase {
  const char* name;
  std::uint8_t bytes[16];
  bool prefetch;
};

// Bytes not listed are zero. The nop row holds a prefetch opcode after 0x90, which is no prefix,
// so decoding has to stop before it. In the last row 15 prefixes use up the longest length an x86
// instruction may have, and the 0x0F after them must not count.
const PrefetchCase kPrefetches[] = {
    {"ds prefetch", {0x3E, 0x0F, 0x18}, true},
    {"prefetchw", {0x0F, 0x0D, 0x08}, true},
    {"prefixes then prefetch", {0xF0, 0x66, 0x67, 0x2E, 0x0F, 0x18}, true},
    {"the other prefixes then prefetchw", {0x26, 0x36, 0x64, 0x65, 0xF2, 0xF3, 0x0F, 0x0D}, true},
    {"movaps", {0x0F, 0x28}, false},
    {"nop", {0x90, 0x0F, 0x18}, false},
    {"prefetch after 15 prefixes",
     {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3, 0x66, 0x66, 0x66, 0x66,
      0x0F},
     false},
};

TEST(IsPrefetch, DecodesPrefixesAndTheTwoPrefetchOpcodes) {
  for (const PrefetchCase& c : kPrefetches) {
    EXPECT_EQ(Is_Prefetch(c.bytes), c.prefetch) << c.name;
  }
}

// The address of a fault may itself be unreadable, as after a jump through a null pointer.
// Decoding there has to answer false and not raise a fault of its own.
TEST(IsPrefetch, IsFalseWhenTheBytesCannotBeRead) {
  EXPECT_FALSE(Is_Prefetch(reinterpret_cast<const void*>(16)));
  EXPECT_FALSE(Is_Prefetch(nullptr));
}

}  // namespace
