// The module table: initialisations in order, finalisations in reverse and
// only for the modules that finished starting.
#include <gtest/gtest.h>

#include <string>

#include "console/crt.h"
#include "drill/modules.h"
#include "drill/reset.h"
#include "runtime/sysinit.h"

namespace {

// The table holds plain function pointers, so its lambdas cannot capture and need a log at
// namespace scope.
std::string calls;

// Replaces the entries of the global InitFinal and keeps the real table in saved_, which TearDown
// puts back.
class ModuleTable : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = InitFinal;
    calls.clear();
    InitFinal.entries[0] = {[] { calls += "i1 "; }, [] { calls += "f1 "; }};
    // A module without an initialisation still counts as started, so its f2 runs; entry 2 has no
    // finalisation and is passed over.
    InitFinal.entries[1] = {nullptr, [] { calls += "f2 "; }};
    InitFinal.entries[2] = {[] { calls += "i3 "; }, nullptr};
    InitFinal.entries[3] = {[] { calls += "i4 "; }, [] { calls += "f4 "; }};
  }
  void TearDown() override {
    InitFinal = saved_;
    reset_module_state();
  }
  InitFinalTable saved_{};
};

TEST_F(ModuleTable, StartsInOrderAndFinishesInReverse) {
  InitializeModules();
  EXPECT_EQ(InitFinal.initialized, 4);
  FinalizeModules();
  EXPECT_EQ(InitFinal.initialized, 0);
  EXPECT_EQ(calls, "i1 i3 i4 f4 f2 f1 ");
  // The first call brought initialized down to 0, so a second one runs nothing.
  FinalizeModules();
  EXPECT_EQ(calls, "i1 i3 i4 f4 f2 f1 ");
}

TEST_F(ModuleTable, FinishesOnlyTheModulesThatStarted) {
  InitFinal.initialized = 2;  // as after a run-time error in the third module's start
  FinalizeModules();
  EXPECT_EQ(calls, "f2 f1 ");
}

TEST_F(ModuleTable, HoldsTheProgramsFourModules) {
  // Checks the copy, because the live table now holds the test's lambdas.
  EXPECT_EQ(saved_.count, 4);
  EXPECT_EQ(saved_.initialized, 0);
  EXPECT_EQ(saved_.entries[0].init, &SysInit);
  EXPECT_EQ(saved_.entries[0].final, nullptr);
  EXPECT_EQ(saved_.entries[2].init, nullptr);
  EXPECT_NE(saved_.entries[2].final, nullptr);
  EXPECT_EQ(saved_.entries[3].init, &InitCrt);
  EXPECT_EQ(saved_.entries[3].final, nullptr);
}

}  // namespace
