// Starting and finishing the modules of the table the entry was given:
// initialisations in order, finalisations in reverse and only for the
// modules that finished starting.
#include "runtime/modules.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/entry.h"

namespace {

std::string calls;

class ModuleTable : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    table_.entries[0] = {[] { calls += "i1 "; }, [] { calls += "f1 "; }};
    table_.entries[1] = {nullptr, [] { calls += "f2 "; }};
    table_.entries[2] = {[] { calls += "i3 "; }, nullptr};
    table_.entries[3] = {[] { calls += "i4 "; }, [] { calls += "f4 "; }};
    saved_ = EntryInformation;
    EntryInformation.InitFinal = &table_;
  }
  void TearDown() override { EntryInformation = saved_; }

  InitFinalTable table_{4, 0, {}};
  EntryInformation_t saved_{};
};

TEST_F(ModuleTable, StartsInOrderAndFinishesInReverse) {
  InitializeModules();
  EXPECT_EQ(table_.initialized, 4);
  FinalizeModules();
  EXPECT_EQ(table_.initialized, 0);
  EXPECT_EQ(calls, "i1 i3 i4 f4 f2 f1 ");
  FinalizeModules();
  EXPECT_EQ(calls, "i1 i3 i4 f4 f2 f1 ");
}

TEST_F(ModuleTable, FinishesOnlyTheModulesThatStarted) {
  table_.initialized = 2;  // as after a run-time error in the third module's start
  FinalizeModules();
  EXPECT_EQ(calls, "f2 f1 ");
}

TEST_F(ModuleTable, NothingRunsWithoutATable) {
  EntryInformation.InitFinal = nullptr;
  InitializeModules();
  FinalizeModules();
  EXPECT_EQ(calls, "");
}

}  // namespace
