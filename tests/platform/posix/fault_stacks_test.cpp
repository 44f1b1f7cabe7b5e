#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cstdint>

#include "platform/exceptions.h"

namespace platform {
namespace {

// The bounds worked out without /proc are the ones the thread library
// reads from the stack's mapping, under the limit the test runs with.
TEST(MainStack, BoundsAreTheThreadLibrarysOwn) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
  void* low = nullptr;
  std::size_t size = 0;
  ASSERT_EQ(pthread_attr_getstack(&attr, &low, &size), 0);
  pthread_attr_destroy(&attr);
  const StackBounds bounds = GetMainStackBounds();
  EXPECT_EQ(bounds.top, reinterpret_cast<std::uintptr_t>(low) + size);
  EXPECT_EQ(bounds.reserve, size);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
  if (limit.rlim_cur != RLIM_INFINITY) {
    EXPECT_LE(bounds.reserve, limit.rlim_cur);
  }
  // This very frame is inside them.
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  EXPECT_LT(here, bounds.top);
  EXPECT_GT(here, bounds.top - bounds.reserve);
}

}  // namespace
}  // namespace platform
