// What the end-to-end tests know of the drill's screen: its texts, its two
// windows, and the checks on cells and the program's end they share.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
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
// Below a run-time error report on a console that closes with the program.
inline constexpr const char* kHoldLine = "Нажмите любую клавишу, чтобы закрыть окно.";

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

inline bool shows_hold_line(const VtermScreen& s) {
  return s.screen_text().find(kHoldLine) != std::string::npos;
}

// After a run-time error report. Under Wine the program's console is its
// own (no Windows shell shares it), as after a double click: the report is
// held with a line saying so until a key comes. A terminal outlives the
// POSIX program, which holds nothing.
inline void release_held_report(PtySession& session) {
  if (!kUnderWine) return;
  ASSERT_TRUE(session.wait_for(shows_hold_line)) << "no hold line\n" << session.describe();
  EXPECT_FALSE(session.wait_exit(std::chrono::milliseconds{300}).has_value())
      << "ended without a key\n"
      << session.describe();
  session.send("q");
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
