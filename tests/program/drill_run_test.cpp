// Whole drills through the process entry: the examples, the grades, the
// spellings of a reply, the failing replies and their report, the screen.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "drill/drill.h"
#include "drill_fixture.h"
#include "platform/console_screen.h"
#include "platform/files.h"
#include "platform/process.h"
#include "runtime/outermost.h"

namespace {

using drill_test::DrillRun;
using drill_test::factors_for;
namespace pt = platform::testing;

const char* const kMistakesLabel = "Количество ошибок";

// Row y of the screen from column x, trailing blanks removed.
std::string text_at(int x, int y) {
  std::string row = pt::row_text(y);
  // Every column left of x in these rows is a blank (one byte in UTF-8).
  row = row.substr(static_cast<std::size_t>(x));
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

std::vector<std::string> report_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the report ends with a line end";
  return lines;
}

// The 8 upper-case hexadecimal digits that end line after prefix, or "" when
// the line is not prefix and such digits.
std::string digits_after(const std::string& line, const std::string& prefix) {
  if (line.size() != prefix.size() + 8 || line.compare(0, prefix.size(), prefix) != 0) return "";
  const std::string digits = line.substr(prefix.size());
  if (digits.find_first_not_of("0123456789ABCDEF") != std::string::npos) return "";
  return digits;
}

std::uint32_t image_offset(const void* code) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(code) -
                                    platform::GetModuleHandleA(nullptr));
}

TEST_F(DrillRun, GradeFollowsTheMistakeCount) {
  struct Case {
    std::vector<bool> right;
    const char* count;
    const char* grade;
  };
  const Case cases[] = {
      {{true}, "0", "Ваша оценка 5"},
      {{true, true, true}, "0", "Ваша оценка 5"},
      {{false, true}, "1", "Ваша оценка 4"},
      {{false, true, false}, "2", "Ваша оценка 3"},
      {{false, false, false}, "3", "Ваша оценка 3"},
      {{false, false, false, false}, "4", "Ваша оценка 2"},
      {{false, false, true, false, false, false}, "5", "Ваша оценка 2"},
  };
  for (const Case& c : cases) {
    prepare({});
    const auto result = run(replies_for(kTick, c.right));
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exit_code, 0u);
    EXPECT_EQ(result.stdout_bytes, "");
    EXPECT_FALSE(result.held_for_report);
    EXPECT_EQ(text_at(29, 15), std::string(kMistakesLabel) + c.count) << c.right.size();
    EXPECT_EQ(text_at(29, 16), c.grade) << c.right.size();
    // The last example's verdict stays on screen above the results.
    EXPECT_EQ(text_at(36, 9), c.right.back() ? "Молодец" : "Ошибка");
    // Each example took exactly its two lines, the last Enter ended the run.
    EXPECT_EQ(stdin_.read_calls, static_cast<int>(2 + 2 * c.right.size()));
  }
}

TEST_F(DrillRun, NoExampleForACountBelowOne) {
  for (const char* count : {"0\r\n", "-3\r\n"}) {
    prepare({});
    const auto result = run({count, "\r\n"});
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exit_code, 0u);
    EXPECT_EQ(text_at(29, 15), std::string(kMistakesLabel) + "0");
    EXPECT_EQ(text_at(29, 16), "Ваша оценка 5");
    EXPECT_EQ(pt::attr_at(29, 4), 0x07) << "no question window was drawn";
    EXPECT_EQ(text_at(34, 5), "");
  }
}

TEST_F(DrillRun, EverySpellingOfTheRightProductCounts) {
  const auto [a, b] = factors_for(kTick, 1)[0];
  const std::string p = std::to_string(a * b);
  const std::vector<std::vector<std::string>> answers = {
      {"   " + p + "\r\n"},
      {"\t+" + p + "\r\n"},
      {p + " apples and pears\r\n"},
      {"\r\n", "  \r\n", p + "\r\n"},  // blank lines are no answer
  };
  for (const auto& answer : answers) {
    prepare({});
    std::vector<std::string> replies{"1\r\n"};
    replies.insert(replies.end(), answer.begin(), answer.end());
    replies.insert(replies.end(), {"\r\n", "\r\n"});
    const auto result = run(replies);
    EXPECT_EQ(result.exit_code, 0u) << answer.back();
    EXPECT_EQ(text_at(36, 9), "Молодец") << answer.back();
    EXPECT_EQ(text_at(29, 15), std::string(kMistakesLabel) + "0") << answer.back();
  }
}

TEST_F(DrillRun, FailedReplyEndsTheProgramWithAFourLineReport) {
  struct Case {
    std::vector<std::string> replies;
    std::uint32_t code;
  };
  const Case cases[] = {
      {{"abc\r\n"}, 106},         {{"1\r\n", "12abc\r\n"}, 106},
      {{"99999999999\r\n"}, 106},  // no 32-bit number
      {{"40000\r\n"}, 201},       {{"32768\r\n"}, 201},
      {{"-32769\r\n"}, 201},      {{"1\r\n", "-2147483648\r\n"}, 201},
  };
  const std::uint32_t outermost = image_offset(reinterpret_cast<const void*>(&call_outermost));
  const std::uint32_t drill = image_offset(reinterpret_cast<const void*>(&drill_main));
  for (const Case& c : cases) {
    prepare({});
    const auto result = run(c.replies);
    const std::string& reply = c.replies.back();
    ASSERT_TRUE(result.exited) << reply;
    EXPECT_EQ(result.exit_code, c.code) << reply;
    EXPECT_TRUE(result.held_for_report) << reply;
    const auto lines = report_lines(result.stdout_bytes);
    ASSERT_EQ(lines.size(), 4u) << result.stdout_bytes;
    const std::string prefix = "Runtime error " + std::to_string(c.code) + " at $";
    const std::string at_digits = digits_after(lines[0], prefix);
    ASSERT_NE(at_digits, "") << lines[0];
    EXPECT_EQ(digits_after(lines[1], "  $"), at_digits) << lines[1];
    const std::string back_digits = digits_after(lines[2], "  $");
    ASSERT_NE(back_digits, "") << lines[2];
    EXPECT_EQ(lines[3], "");
    // The error lies in the drill routine, the walk's one line in the
    // start-up code that called it.
    const std::uint32_t at = std::stoul(at_digits, nullptr, 16);
    EXPECT_GT(at, drill);
    EXPECT_LT(at, drill + 0x10000);
    const std::uint32_t back = std::stoul(back_digits, nullptr, 16);
    EXPECT_GT(back, outermost);
    EXPECT_LT(back, outermost + 32);
  }
}

// The limits themselves are numbers the drill stores: a wrong answer, no
// run-time error.
TEST_F(DrillRun, TheLimitsOfAReplyAreStillAnswers) {
  for (const char* limit : {"-32768\r\n", "32767\r\n"}) {
    prepare({});
    const auto result = run({"1\r\n", limit, "\r\n", "\r\n"});
    ASSERT_TRUE(result.exited) << limit;
    EXPECT_EQ(result.exit_code, 0u) << limit << result.stdout_bytes;
    EXPECT_EQ(text_at(29, 15), kMistakesLabel + std::string("1")) << limit;
  }
}

// Replies that run out, as a piped standard input does: every later number
// reads as 0 and the drill runs to its normal end instead of waiting.
TEST_F(DrillRun, InputThatEndsEarlyRunsTheDrillToItsEnd) {
  const std::vector<std::vector<std::string>> inputs = {{"2\r\n"}, {"2"}, {"3\n"}};
  const char* const counts[] = {"2", "2", "3"};
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    prepare({});
    const auto result = run(inputs[i]);
    EXPECT_TRUE(result.exited) << i;
    EXPECT_EQ(result.exit_code, 0u) << i;
    EXPECT_EQ(text_at(29, 15), kMistakesLabel + std::string(counts[i])) << i;
  }
}

// A standard input that cannot be read (closed, a directory) is no input
// that has ended: the read fails with the system's error as its I/O result,
// and the drill ends with that run-time error, never with 0. A read that
// fails at the wait for Enter after an example ends the drill there.
TEST_F(DrillRun, InputThatCannotBeReadEndsWithTheReadsError) {
  struct Case {
    std::uint32_t read_error;
    std::uint32_t code;
    std::vector<std::string> before = {};  // the replies read before the failure
  };
  const Case cases[] = {
      {platform::kErrorInvalidHandle, 6},  // standard input closed
      {platform::kErrorAccessDenied, 5},   // a directory
      {platform::kErrorReadFault, 161},    // a device error moved up with the others
      {platform::kErrorInvalidHandle, 6, {"1\r\n", "4\r\n"}},
  };
  for (const Case& c : cases) {
    prepare({});
    if (c.before.empty()) {
      stdin_.read_error = c.read_error;
    } else {
      stdin_.end_error = c.read_error;
    }
    const auto result = run(c.before);
    ASSERT_TRUE(result.exited) << c.read_error;
    EXPECT_EQ(result.exit_code, c.code) << c.read_error;
    EXPECT_EQ(result.stdout_bytes.rfind("Runtime error " + std::to_string(c.code) + " at $", 0), 0u)
        << result.stdout_bytes;
    EXPECT_EQ(pt::attr_at(49, 17), 0x07) << "no results window was drawn";
  }
}

TEST_F(DrillRun, SameTickAsksTheSameExamples) {
  const auto replies = replies_for(kTick, {true, true});
  run(replies);
  const std::string first = pt::screen_text();
  prepare({});
  run(replies);
  EXPECT_EQ(pt::screen_text(), first);
}

TEST_F(DrillRun, FinalScreen) {
  const auto [a, b] = factors_for(kTick, 1)[0];
  // What the terminal showed before goes: the drill clears the screen first.
  std::uint32_t filled = 0;
  platform::FillConsoleOutputCharacterA(platform::GetStdHandle(platform::kStdOutputHandle), '#',
                                        80 * 25, platform::Coord{0, 0}, &filled);
  ASSERT_EQ(filled, 80u * 25u);
  const auto result = run(replies_for(kTick, {true}));
  ASSERT_EQ(result.exit_code, 0u);
  std::vector<std::string> rows(25);
  // The replies are echoed where they were typed.
  rows[0] = "Ведите количество примеров 1";
  rows[5] = std::string(34, ' ') + "Чему равно";
  rows[7] = std::string(36, ' ') + std::to_string(a) + "*" + std::to_string(b) + "=" +
            std::to_string(a * b);
  rows[9] = std::string(36, ' ') + "Молодец";
  rows[13] = std::string(21, ' ') + "Ответь и нажми Enter для нового примера";
  rows[15] = std::string(29, ' ') + "Количество ошибок0";
  rows[16] = std::string(29, ' ') + "Ваша оценка 5";
  std::ostringstream golden;
  for (std::size_t i = 0; i < rows.size(); ++i) golden << (i ? "\n" : "") << rows[i];
  EXPECT_EQ(pt::screen_text(), golden.str());

  struct Cell {
    int x, y;
    std::uint16_t attr;
  };
  const Cell cells[] = {
      {0, 0, 0x07},   {28, 4, 0x07},  {29, 4, 0x37},  {49, 10, 0x37}, {50, 10, 0x07},
      {29, 11, 0x07}, {29, 15, 0x17}, {49, 17, 0x17}, {29, 18, 0x07}, {21, 13, 0x07},
      {27, 0, 0x07},  {40, 7, 0x37},  // echoes in the colours of their window
  };
  for (const Cell& c : cells) EXPECT_EQ(pt::attr_at(c.x, c.y), c.attr) << c.x << "," << c.y;
  const platform::Coord at = pt::cursor();
  EXPECT_EQ(at.X, 29);  // the last Enter's echo: the start of the next row
  EXPECT_EQ(at.Y, 17);
}

}  // namespace
