// The program's own module table.
#include "program/module_table.h"

#include <gtest/gtest.h>

#include "console/crt.h"
#include "runtime/sysinit.h"

namespace {

// Slots are addressed by index elsewhere: the heap test of the drill swaps the init of slot 3 and
// relies on InitCrt being there, so a reordered table breaks more than this test.
TEST(ProgramModuleTable, HoldsTheProgramsFourModules) {
  EXPECT_EQ(InitFinal.count, 4);
  EXPECT_EQ(InitFinal.initialized, 0);
  EXPECT_EQ(InitFinal.entries[0].init, &SysInit);
  EXPECT_EQ(InitFinal.entries[0].final, nullptr);
  EXPECT_EQ(InitFinal.entries[1].final, nullptr);
  EXPECT_EQ(InitFinal.entries[2].init, nullptr);
  EXPECT_NE(InitFinal.entries[2].final, nullptr);
  EXPECT_EQ(InitFinal.entries[3].init, &InitCrt);
  EXPECT_EQ(InitFinal.entries[3].final, nullptr);
}

}  // namespace
