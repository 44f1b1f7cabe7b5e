// The terminal resized while the drill waits for an answer. The emulator is
// wiped with each resize, so whatever stands on it afterwards was drawn
// again by the program; the cells must be the ones they were, and the drill
// must go on in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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
    })) << "echo of "
        << digits << "\n"
        << session_.describe();
    EXPECT_EQ(session_.screen().cell(kAnswerCol, kAnswerRow).bg, Colour::indexed(kAnsiCyan));
    session_.send(kEnter);
    EXPECT_TRUE(session_.wait_for([&](const VtermScreen& s) {
      return text_at(s, 37, 10, verdict);
    })) << session_.describe();
    EXPECT_EQ(session_.screen().cell(37, 10).bg, Colour::indexed(kAnsiCyan));
  }

  PtySession session_{TABLEDRILL_EXE};
};

TEST_F(ResizeTest, GrowAndShrinkRedrawEverythingInPlace) {
  E2E_SKIP_UNDER_WINE(
      "Wine's console keeps its own screen buffer: the program is not told of the terminal's size");
  const std::string factors = start_drill("2");
  ASSERT_FALSE(factors.empty());

  {
    SCOPED_TRACE("grown to 100x30");
    resize_wiped(100, 30);
    ASSERT_TRUE(session_.wait_for([&](const VtermScreen& s) {
      return example_screen(s, "2", factors);
    })) << session_.describe();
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
    ASSERT_TRUE(session_.wait_for([&](const VtermScreen& s) {
      return example_screen(s, "2", second);
    })) << session_.describe();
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

// Every cell of a screen as the terminal shows it, to compare with later.
struct Snapshot {
  int cols = 0;
  int rows = 0;
  std::vector<Cell> cells;

  explicit Snapshot(const VtermScreen& s) : cols(s.cols()), rows(s.rows()) {
    for (int row = 1; row <= rows; ++row) {
      for (int col = 1; col <= cols; ++col) cells.push_back(s.cell(col, row));
    }
  }
  const Cell& at(int col, int row) const {
    return cells[static_cast<std::size_t>((row - 1) * cols + col - 1)];
  }
};

// The first terminal cell that does not show the snapshot's cell (dx, dy)
// to its right and below; empty when every one does.
std::string first_difference(const VtermScreen& s, const Snapshot& before, int dx, int dy) {
  for (int row = 1; row <= s.rows(); ++row) {
    for (int col = 1; col <= s.cols(); ++col) {
      const Cell now = s.cell(col, row);
      const Cell& was = before.at(col + dx, row + dy);
      if (now.text != was.text || now.fg != was.fg || now.bg != was.bg) {
        return "terminal cell " + std::to_string(col) + "," + std::to_string(row) + " shows '" +
               now.text + "', was '" + was.text + "'";
      }
    }
  }
  return "";
}

// Regression: shrinking the terminal lost for good what fell outside it (the
// right of the window, the instruction, the digits typed) and the next echo
// landed after a gap. The screen buffer now keeps its cells, the small
// terminal shows the part around the cursor, and growing back shows it all.
TEST_F(ResizeTest, ShrinkingToHideTheCursorAndBackLosesNothing) {
  E2E_SKIP_UNDER_WINE(
      "Wine's console keeps its own screen buffer: the program is not told of the terminal's size");
  const std::string factors = start_drill("1");
  ASSERT_FALSE(factors.empty());
  const int product = product_of(factors);
  const std::string reply = (product < 10 ? "0" : "") + std::to_string(product);
  session_.send(reply.substr(0, 1));
  ASSERT_TRUE(session_.wait_for([&](const VtermScreen& s) {
    return text_at(s, kAnswerCol, kAnswerRow, reply.substr(0, 1)) &&
           cursor_at(s, kAnswerCol + 1, kAnswerRow);
  })) << session_.describe();
  const Snapshot before(session_.screen());

  {
    // The cursor stands in column 42, beyond the 40 columns: the terminal
    // shows columns 3 to 42, the cursor in its last column.
    SCOPED_TRACE("shrunk to 40x10");
    resize_wiped(40, 10);
    std::string diff;
    EXPECT_TRUE(session_.wait_for([&](const VtermScreen& s) {
      diff = first_difference(s, before, 2, 0);
      return diff.empty() && cursor_at(s, 40, kAnswerRow);
    })) << diff
        << "\n"
        << session_.describe();
  }
  {
    SCOPED_TRACE("grown back to 80x25");
    resize_wiped(80, 25);
    std::string diff;
    EXPECT_TRUE(session_.wait_for([&](const VtermScreen& s) {
      diff = first_difference(s, before, 0, 0);
      return diff.empty() && cursor_at(s, kAnswerCol + 1, kAnswerRow);
    })) << diff
        << "\n"
        << session_.describe();
    const VtermScreen& s = session_.screen();
    EXPECT_TRUE(filled(s, kExampleWindow, Colour::indexed(kAnsiCyan)));
    EXPECT_TRUE(text_at(s, 22, 14, kInstruction));
  }

  // The echo goes on right after the digit typed before.
  session_.send(reply.substr(1));
  EXPECT_TRUE(session_.wait_for([&](const VtermScreen& s) {
    return text_at(s, kAnswerCol, kAnswerRow, reply) &&
           cursor_at(s, kAnswerCol + columns_of(reply), kAnswerRow);
  })) << session_.describe();
  session_.send(kEnter);
  ASSERT_TRUE(session_.wait_for([](const VtermScreen& s) { return text_at(s, 37, 10, kRight); }))
      << session_.describe();
  session_.send(kEnter);
  ASSERT_TRUE(session_.wait_for([](const VtermScreen& s) {
    return text_at(s, 30, 17, "Ваша оценка 5");
  })) << session_.describe();
  session_.send(kEnter);
  expect_clean_exit(session_);
}

// Regression: once the terminal had been larger than at the start (the
// screen buffer grows with it), growing back after a smaller size kept the
// view's offset from the small terminal: the drawing stayed shifted left and
// cropped for the rest of the run. After each size the view starts from the
// buffer's top-left, so coming back to the start's size shows the start's
// screen.
TEST_F(ResizeTest, LargeBackSmallBackShowsTheScreenAsAtTheStart) {
  E2E_SKIP_UNDER_WINE(
      "Wine's console keeps its own screen buffer: the program is not told of the terminal's size");
  const std::string factors = start_drill("1");
  ASSERT_FALSE(factors.empty());
  const int product = product_of(factors);
  const std::string reply = (product < 10 ? "0" : "") + std::to_string(product);
  session_.send(reply.substr(0, 1));
  ASSERT_TRUE(session_.wait_for([&](const VtermScreen& s) {
    return text_at(s, kAnswerCol, kAnswerRow, reply.substr(0, 1)) &&
           cursor_at(s, kAnswerCol + 1, kAnswerRow);
  })) << session_.describe();
  const Snapshot start(session_.screen());

  struct Step {
    const char* name;
    int cols;
    int rows;
    int dx;  // the start's cell shown in terminal column 1 is column 1 + dx
    int cursor_col;
  };
  static constexpr Step kSteps[] = {
      {"large", 100, 30, 0, kAnswerCol + 1},
      {"back", 80, 25, 0, kAnswerCol + 1},
      {"small: the cursor in the last column", 40, 10, 2, 40},
      {"back again", 80, 25, 0, kAnswerCol + 1},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    resize_wiped(step.cols, step.rows);
    std::string diff;
    EXPECT_TRUE(session_.wait_for([&](const VtermScreen& s) {
      // Of a larger terminal, the start's part; the rest stays empty.
      const int cols = std::min(s.cols(), start.cols);
      const int rows = std::min(s.rows(), start.rows);
      diff.clear();
      for (int row = 1; row <= rows && diff.empty(); ++row) {
        for (int col = 1; col <= cols - step.dx && diff.empty(); ++col) {
          const Cell now = s.cell(col, row);
          const Cell& was = start.at(col + step.dx, row);
          if (now.text != was.text || now.fg != was.fg || now.bg != was.bg) {
            diff = "terminal cell " + std::to_string(col) + "," + std::to_string(row) + " shows '" +
                   now.text + "', was '" + was.text + "'";
          }
        }
      }
      return diff.empty() && cursor_at(s, step.cursor_col, kAnswerRow);
    })) << diff
        << "\n"
        << session_.describe();
  }
  EXPECT_EQ(first_difference(session_.screen(), start, 0, 0), "");

  session_.send(reply.substr(1));
  EXPECT_TRUE(session_.wait_for([&](const VtermScreen& s) {
    return text_at(s, kAnswerCol, kAnswerRow, reply) &&
           cursor_at(s, kAnswerCol + columns_of(reply), kAnswerRow);
  })) << session_.describe();
  session_.send(kEnter);
  ASSERT_TRUE(session_.wait_for([](const VtermScreen& s) { return text_at(s, 37, 10, kRight); }))
      << session_.describe();
  session_.send(kEnter);
  ASSERT_TRUE(session_.wait_for([](const VtermScreen& s) {
    return text_at(s, 30, 17, "Ваша оценка 5");
  })) << session_.describe();
  session_.send(kEnter);
  expect_clean_exit(session_);
}

// A terminal that keeps its cells where they stood when it shrinks (as the
// emulator here does): the part shown moves two columns, so every cell of
// the terminal is drawn again or erased, none left from before.
TEST_F(ResizeTest, ShrinkingPastTheCursorLeavesNoCellOfBefore) {
  E2E_SKIP_UNDER_WINE(
      "Wine's console keeps its own screen buffer: the program is not told of the terminal's size");
  const std::string factors = start_drill("1");
  ASSERT_FALSE(factors.empty());
  session_.send("1");
  ASSERT_TRUE(session_.wait_for([&](const VtermScreen& s) {
    return text_at(s, kAnswerCol, kAnswerRow, "1") && cursor_at(s, kAnswerCol + 1, kAnswerRow);
  })) << session_.describe();
  const Snapshot before(session_.screen());
  session_.resize(40, 10);
  std::string diff;
  EXPECT_TRUE(session_.wait_for([&](const VtermScreen& s) {
    diff = first_difference(s, before, 2, 0);
    return s.cols() == 40 && diff.empty() && cursor_at(s, 40, kAnswerRow);
  })) << diff << "\n"
      << session_.describe();
}

}  // namespace
}  // namespace e2e
