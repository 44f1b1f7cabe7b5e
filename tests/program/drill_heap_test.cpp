// Nothing is allocated while the drill runs: every operator new of this test
// executable is counted while a drill runs past its start-up.
#include <cstdlib>
#include <new>

#include "console/crt.h"
#include "drill_fixture.h"

namespace {

bool counting = false;
int allocations = 0;

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using drill_test::DrillRun;

TEST_F(DrillRun, AllocatesNothingAfterTheStartUp) {
  // The drill's replies, made before counting starts.
  const auto replies = replies_for(kTick, {true, false, true});
  const ModuleEntry console = InitFinal.entries[3];
  InitFinal.entries[3].init = [] {
    InitCrt();
    allocations = 0;
    counting = true;
  };
  const auto result = run(replies);
  counting = false;
  InitFinal.entries[3] = console;
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
