// What the end-to-end tests know of the drill's screen: its texts, its two
// windows, and the checks on cells and the program's end they share.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/pty_session.h"

// A test that cannot hold when the program runs in Wine's console, with the
// reason.
#define E2E_SKIP_UNDER_WINE(why) \
  if (::e2e::kUnderWine) GTEST_SKIP() << "under Wine: " << (why)

namespace e2e {

inline constexpr const char* kPrompt = "Ведите количество примеров ";
inline constexpr const char* kInstruction = "Ответь и нажми Enter для нового примера";
inline constexpr const char* kHeading = "Чему равно";
inline constexpr const char* kRight = "Молодец";
inline constexpr const char* kWrong = "Ошибка";

struct Rect {
  int left, top, right, bottom;
};
inline constexpr Rect kExampleWindow{30, 5, 50, 11};
inline constexpr Rect kResultWindow{30, 16, 50, 18};

// Terminal columns of a UTF-8 text: one per character.
inline int columns_of(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

inline bool text_at(const VtermScreen& s, int col, int row, const std::string& text) {
  return s.text(col, row, columns_of(text)) == text;
}

inline bool cursor_at(const VtermScreen& s, int col, int row) {
  return s.cursor().col == col && s.cursor().row == row;
}

// The program ended by itself with exit code 0 and left the terminal's modes
// as it found them.
inline void expect_clean_exit(PtySession& session) {
  const auto status = session.wait_exit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.describe();
  EXPECT_TRUE(status->exited) << *status;
  EXPECT_EQ(status->code, 0) << session.describe();
  EXPECT_EQ(mode_changes(session.modes_at_start(), session.modes()), "");
}

}  // namespace e2e
