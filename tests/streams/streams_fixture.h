// Shared set-up of the text-stream tests: a fresh headless platform, the
// stream layer at its start values, and streams opened on scripted files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/testing.h"
#include "streams/textrec.h"

class StreamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::use_headless();
    Text = {};
  }
  void TearDown() override { Text = {}; }

  // A stream of the default driver reading the given chunks.
  void open_reader(TextRec& t, platform::testing::FakeFile& file, std::vector<std::string> chunks) {
    file.reads = std::move(chunks);
    OpenStdIO(t, fmInput, platform::testing::add_fake_file(file));
  }
  // A stream of the default driver writing into file (a pipe unless its
  // file_type says otherwise).
  void open_writer(TextRec& t, platform::testing::FakeFile& file) {
    OpenStdIO(t, fmOutput, platform::testing::add_fake_file(file));
  }
};

// A driver that records every piece handed to it, for checks of the buffer
// filling that a scripted file cannot see.
struct RecordingDriver {
  static inline std::vector<std::string> pieces;
  static inline int flushes = 0;

  static std::int16_t write(TextRec& t) {
    pieces.emplace_back(reinterpret_cast<const char*>(t.Buffer),
                        static_cast<std::size_t>(t.BufPos));
    t.BufPos = 0;
    return 0;
  }
  static std::int16_t flush(TextRec& t) {
    ++flushes;
    return write(t);
  }
  // Opens t for output on this driver.
  static void attach(TextRec& t, bool with_flush) {
    pieces.clear();
    flushes = 0;
    Assign(t, ShortString{});
    t.Mode = fmOutput;
    t.InOutFunc = write;
    t.FlushFunc = with_flush ? flush : nullptr;
  }
  static std::string all() {
    std::string s;
    for (const std::string& p : pieces) s += p;
    return s;
  }
};
