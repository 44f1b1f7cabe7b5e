#include "platform/control_words.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The units the processor reports, asked of the processor directly, are
// the ones the compiler's own feature test finds (a test may link its
// probe; the program does not).
TEST(ControlWords, TheProcessorsUnitsAreTheCompilersFeatureTest) {
#if defined(__i386__) || defined(__x86_64__)
  EXPECT_EQ(cpu_has_sse(), __builtin_cpu_supports("sse") != 0);
  EXPECT_EQ(cpu_has_mmx(), __builtin_cpu_supports("mmx") != 0);
#else
  EXPECT_FALSE(cpu_has_sse());
  EXPECT_FALSE(cpu_has_mmx());
#endif
}

}  // namespace
}  // namespace platform
