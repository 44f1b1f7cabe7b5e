// The whole program on a headless console: all static state reset, the
// replies scripted on standard input (read as redirected input: each byte a
// key typed into the line editor), the run ended by the captured exit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/crt.h"
#include "console/keyboard.h"
#include "drill/drill.h"
#include "drill/drill_state.h"
#include "drill/random.h"
#include "platform/files.h"
#include "platform/headless/testing.h"
#include "program/module_table.h"
#include "runtime/entry.h"
#include "runtime/errors.h"
#include "runtime/fault_filter.h"
#include "runtime/modules.h"
#include "streams/textrec.h"

namespace drill_test {

namespace pt = platform::testing;

inline void reset_all_state() {
  Text = {};
  Crt = {};
  Keyboard = {};
  Drill = {};
  Runtime = {};
  if (EntryInformation.InitFinal != nullptr) EntryInformation.InitFinal->initialized = 0;
}

struct RunResult {
  std::uint32_t exit_code = 0xFFFFFFFFu;
  bool exited = false;
  bool held_for_report = false;  // the exit path asked the console to hold a report
  std::string stdout_bytes;
};

// The factors a drill seeded with tick draws, in order: A, B of each example.
inline std::vector<std::pair<int, int>> factors_for(std::uint32_t tick, int examples) {
  std::mt19937 gen(tick);
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < examples; ++i) {
    const int a = static_cast<int>(gen() >> 29) + 2;
    const int b = static_cast<int>(gen() >> 29) + 2;
    out.emplace_back(a, b);
  }
  return out;
}

class DrillRun : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kTick = 123456;

  void SetUp() override { prepare({}); }
  void TearDown() override { reset_all_state(); }

  void prepare(const pt::HeadlessOptions& options) {
    pt::HeadlessOptions o = options;
    if (o.tick_count == 0) o.tick_count = kTick;
    pt::use_headless(o);
    reset_all_state();
    stdin_ = pt::FakeFile{};
  }

  // Each reply is one read from standard input. When the replies run out,
  // the input has ended and every further number reads as 0.
  RunResult run(const std::vector<std::string>& replies) {
    stdin_.reads = replies;
    pt::set_std_handle(platform::kStdInputHandle, pt::add_fake_file(stdin_));
    RunResult result;
    try {
      Exe_Entry(EntryInformation_t{&InitFinal, nullptr, drill_main, 0});
    } catch (const pt::ProcessExit& exit) {
      result.exit_code = exit.code;
      result.exited = true;
      result.held_for_report = exit.held_for_report;
    }
    result.stdout_bytes = pt::take_stdout();
    return result;
  }

  // The replies of a drill with one entry per example: true answers right.
  static std::vector<std::string> replies_for(std::uint32_t tick, const std::vector<bool>& right) {
    std::vector<std::string> lines{std::to_string(right.size()) + "\r\n"};
    const auto factors = factors_for(tick, static_cast<int>(right.size()));
    for (std::size_t i = 0; i < right.size(); ++i) {
      const int product = factors[i].first * factors[i].second;
      lines.push_back(std::to_string(right[i] ? product : product + 1) + "\r\n");
      lines.push_back("\r\n");
    }
    lines.push_back("\r\n");
    return lines;
  }

  pt::FakeFile stdin_;
};

}  // namespace drill_test
