// The terminal resized while the drill waits for an answer. The emulator is
// wiped with each resize, so whatever stands on it afterwards was drawn
// again by the program; the cells must be the ones they were, and the drill
// must go on in them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/e2e/drill_screen.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

using keys::kEnter;

constexpr int kAnswerCol = 41;  // behind "a*b=" at (37, 8)
constexpr int kAnswerRow = 8;

// "a*b=" at (37, 8), as the window shows the factors.
std::optional<std::string> factors_on(const VtermScreen& s) {
  const std::string t = s.text(37, kAnswerRow, 4);
  auto factor = [](char c) { return c >= '2' && c <= '9'; };
  if (t.size() != 4 || !factor(t[0]) || t[1] != '*' || !factor(t[2]) || t[3] != '=') {
    return std::nullopt;
  }
  return t;
}

int product_of(const std::string& factors) { return (factors[0] - '0') * (factors[2] - '0'); }

bool filled(const VtermScreen& s, const Rect& r, const Colour& bg) {
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) {
      if (s.cell(col, row).bg != bg) return false;
    }
  }
  return true;
}

// Everything the drill has put up by the time it waits for an answer.
bool example_screen(const VtermScreen& s, const std::string& count, const std::string& factors) {
  return text_at(s, 1, 1, kPrompt + count) && text_at(s, 22, 14, kInstruction) &&
         filled(s, kExampleWindow, Colour::indexed(kAnsiCyan)) && text_at(s, 35, 6, kHeading) &&
         s.text(37, kAnswerRow, 4) == factors && cursor_at(s, kAnswerCol, kAnswerRow);
}

void expect_window_edges(const VtermScreen& s, const Rect& r, const Colour& bg) {
  for (int row = r.top; row <= r.bottom; ++row) {
    EXPECT_NE(s.cell(r.left - 1, row).bg, bg) << "left of the window, row " << row;
    EXPECT_NE(s.cell(r.right + 1, row).bg, bg) << "right of the window, row " << row;
  }
  EXPECT_NE(s.cell(r.left, r.top - 1).bg, bg) << "above the window";
  EXPECT_NE(s.cell(r.left, r.bottom + 1).bg, bg) << "below the window";
}

class ResizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(session_.error(), "");
    ASSERT_TRUE(session_.wait_for([](const VtermScreen& s) { return text_at(s, 1, 1, kPrompt); }))
        << session_.describe();
  }

  // Answers the count and waits for the first example; its factors.
  std::string start_drill(const std::string& count) {
    session_.send(count + kEnter);
    std::string factors;
    const bool shown = session_.wait_for([&](const VtermScreen& s) {
      const auto f = factors_on(s);
      if (f) factors = *f;
      return f && example_screen(s, count, *f);
    });
    EXPECT_TRUE(shown) << session_.describe();
    return factors;
  }

  // Resizes with the emulator wiped, which must show at once: the program
  // cannot have drawn anything yet.
  void resize_wiped(int cols, int rows) {
    session_.resize_and_clear(cols, rows);
    const VtermScreen& s = session_.screen();
    ASSERT_EQ(s.cols(), cols);
    ASSERT_TRUE(text_at(s, 1, 1, std::string(static_cast<std::size_t>(cols), ' ')));
    ASSERT_EQ(s.cell(kExampleWindow.left, kExampleWindow.top).bg, Colour{});
  }

  void answer(int value, const char* verdict) {
    const std::string digits = std::to_string(value);
    session_.send(digits);
    EXPECT_TRUE(session_.wait_for([&](const VtermScreen& s) {
      return text_at(s, kAnswerCol, kAnswerRow, digits) &&
             cursor_at(s, kAnswerCol + columns_of(digits), kAnswerRow);
    })) << "echo of " << digits << "\n" << session_.describe();
    EXPECT_EQ(session_.screen().cell(kAnswerCol, kAnswerRow).bg, Colour::indexed(kAnsiCyan));
    session_.send(kEnter);
    EXPECT_TRUE(session_.wait_for([&](const VtermScreen& s) { return text_at(s, 37, 10, verdict); }))
        << session_.describe();
    EXPECT_EQ(session_.screen().cell(37, 10).bg, Colour::indexed(kAnsiCyan));
  }

  PtySession session_{TABLEDRILL_EXE};
};

TEST_F(ResizeTest, GrowAndShrinkRedrawEverythingInPlace) {
  const std::string factors = start_drill("2");
  ASSERT_FALSE(factors.empty());

  {
    SCOPED_TRACE("grown to 100x30");
    resize_wiped(100, 30);
    ASSERT_TRUE(session_.wait_for(
        [&](const VtermScreen& s) { return example_screen(s, "2", factors); }))
        << session_.describe();
    const VtermScreen& s = session_.screen();
    expect_window_edges(s, kExampleWindow, Colour::indexed(kAnsiCyan));
    EXPECT_EQ(s.row_text(30), "") << "rows the program never wrote stay empty";
    EXPECT_EQ(s.text(81, 1, 20), std::string(20, ' '));
    answer(product_of(factors), "Молодец");
  }

  session_.send(kEnter);
  std::string second;
  ASSERT_TRUE(session_.wait_for([&](const VtermScreen& s) {
    const auto f = factors_on(s);
    if (f) second = *f;
    return f && s.text(37, 10, 7) == std::string(7, ' ') && example_screen(s, "2", *f);
  })) << session_.describe();

  {
    // The instruction now ends in the last column.
    SCOPED_TRACE("shrunk to 60x20");
    resize_wiped(60, 20);
    ASSERT_TRUE(session_.wait_for(
        [&](const VtermScreen& s) { return example_screen(s, "2", second); }))
        << session_.describe();
    answer(product_of(second) + 1, "Ошибка");
  }

  session_.send(kEnter);
  ASSERT_TRUE(session_.wait_for([](const VtermScreen& s) {
    return text_at(s, 30, 16, "Количество ошибок1") && text_at(s, 30, 17, "Ваша оценка 4");
  })) << session_.describe();
  EXPECT_TRUE(filled(session_.screen(), kResultWindow, Colour::indexed(kAnsiBlue)));
  session_.send(kEnter);
  expect_clean_exit(session_);
}

// Shrunk through the example window, with the cursor outside the new size,
// and grown back: what the small terminal could not keep is gone, and the
// drill still runs to its end.
TEST_F(ResizeTest, ShrinkBelowTheWindowAndBackEndsNormally) {
  const std::string factors = start_drill("1");
  ASSERT_FALSE(factors.empty());
  // The prompt and the window's top-left corner are in both sizes.
  const auto drawn_again = [](const VtermScreen& s) {
    return text_at(s, 1, 1, std::string(kPrompt) + "1") &&
           s.cell(30, 5).bg == Colour::indexed(kAnsiCyan);
  };
  resize_wiped(35, 7);
  ASSERT_TRUE(session_.wait_for(drawn_again)) << session_.describe();
  EXPECT_TRUE(filled(session_.screen(), {30, 5, 35, 7}, Colour::indexed(kAnsiCyan)));

  resize_wiped(80, 25);
  ASSERT_TRUE(session_.wait_for(drawn_again)) << session_.describe();
  const VtermScreen& s = session_.screen();
  EXPECT_NE(s.cell(50, 11).bg, Colour::indexed(kAnsiCyan)) << "cut off by the small terminal";
  EXPECT_EQ(s.text(22, 14, 5), "     ") << "the instruction was cut off too";

  session_.send(std::to_string(product_of(factors)) + kEnter);
  session_.send(kEnter);
  ASSERT_TRUE(session_.wait_for(
      [](const VtermScreen& s) { return text_at(s, 30, 17, "Ваша оценка 5"); }))
      << session_.describe();
  session_.send(kEnter);
  expect_clean_exit(session_);
}

}  // namespace
}  // namespace e2e
