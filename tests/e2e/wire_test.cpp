// The drill on the wire: windows drawn with erases show their background in
// every erased cell, the first frame does not wait for a terminal that never
// answers, a keyboard-protocol answer that comes late still turns the
// protocol on, and the program does not wake while it waits for a key.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "tests/e2e/drill_screen.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/process_usage.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

using keys::kEnter;

constexpr int kCountCol = 28;   // behind the prompt
constexpr int kAnswerCol = 41;  // behind "a*b=" at (37, 8)
constexpr int kAnswerRow = 8;
constexpr const char* kCursorQuery = "\x1b[6n";
constexpr const char* kKittyPush = "\x1b[>27u";

bool prompt_shown(const VtermScreen& s) {
  return text_at(s, 1, 1, kPrompt) && cursor_at(s, kCountCol, 1);
}

// The product of the factors shown, once the example waits for its answer.
std::optional<int> product_on(const VtermScreen& s) {
  const std::string t = s.text(37, kAnswerRow, 4);
  auto factor = [](char c) { return c >= '2' && c <= '9'; };
  if (t.size() != 4 || !factor(t[0]) || t[1] != '*' || !factor(t[2]) || t[3] != '=' ||
      !cursor_at(s, kAnswerCol, kAnswerRow)) {
    return std::nullopt;
  }
  return (t[0] - '0') * (t[2] - '0');
}

bool filled(const VtermScreen& s, const Rect& r, const Colour& bg) {
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) {
      if (s.cell(col, row).bg != bg) return false;
    }
  }
  return true;
}

// Cells just outside the window keep the terminal's default background.
bool default_around(const VtermScreen& s, const Rect& r) {
  const Colour none{};
  for (int row = r.top; row <= r.bottom; ++row) {
    if (s.cell(r.left - 1, row).bg != none || s.cell(r.right + 1, row).bg != none) return false;
  }
  return s.cell(r.left, r.top - 1).bg == none && s.cell(r.left, r.bottom + 1).bg == none;
}

// An erase in display, in line or of characters: CSI, digits, then J, K or X.
bool has_erase(const std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
    if (end < bytes.size() && std::string_view("JKX").find(bytes[end]) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

void answer_example(PtySession& session) {
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return product_on(s).has_value(); }))
      << session.describe();
  session.send(std::to_string(*product_on(session.screen())) + kEnter);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return text_at(s, 37, 10, kRight); }))
      << session.describe();
  session.send(kEnter);
}

// Back colour erase: an erase takes the background of the rendition in
// force, so the windows drawn with erases are their colour cell by cell.
TEST(Wire, ErasedCellsShowTheirWindowsBackground) {
  PtySession session(TABLEDRILL_EXE);
  ASSERT_TRUE(session.wait_for(prompt_shown)) << session.describe();
  session.send(std::string("1") + kEnter);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return product_on(s).has_value(); }))
      << session.describe();
  EXPECT_TRUE(has_erase(session.transcript())) << "the window is drawn with erases";
  EXPECT_TRUE(filled(session.screen(), kExampleWindow, Colour::indexed(kAnsiCyan)))
      << session.describe();
  EXPECT_TRUE(default_around(session.screen(), kExampleWindow)) << session.describe();
  answer_example(session);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) {
    return filled(s, kResultWindow, Colour::indexed(kAnsiBlue));
  })) << session.describe();
  EXPECT_TRUE(default_around(session.screen(), kResultWindow)) << session.describe();
  session.send(kEnter);
  expect_clean_exit(session);
}

// The queries and the first frame go out together: once the queries are
// seen, the prompt is on screen, with no answer given. The drill then runs
// as on any terminal.
TEST(Wire, ATerminalThatNeverAnswersGetsThePromptAtOnce) {
  SessionOptions options;
  options.answers = false;
  PtySession session(TABLEDRILL_EXE, options);
  ASSERT_TRUE(session.wait_for([&](const VtermScreen&) {
    return session.transcript().find(kCursorQuery) != std::string::npos;
  })) << session.describe();
  EXPECT_TRUE(prompt_shown(session.screen())) << session.describe();
  session.send(std::string("1") + kEnter);
  answer_example(session);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) {
    return text_at(s, 30, 17, "Ваша оценка 5");
  })) << session.describe();
  session.send(kEnter);
  expect_clean_exit(session);
}

// A terminal that never answers: once the answers are given up on (a
// second after the start), Escape clears the reply at its own timeout, not
// after the two seconds a split answer may take; one typed before that
// clears at the deadline. The answers, should they come after all, are
// still taken as answers, and nothing of them lands in the reply.
struct SilentEscape {
  const char* name;
  milliseconds typed_after;  // Escape, this long after the example is shown
  milliseconds cleared_within;
};

// Each bound is well short of the two seconds of the wait for an answer,
// and well above what either side of it takes.
const SilentEscape kSilentEscapes[] = {
    {"PastTheDeadline", milliseconds{1300}, milliseconds{1200}},
    {"BeforeTheDeadline", milliseconds{300}, milliseconds{1400}},
};

void PrintTo(const SilentEscape& e, std::ostream* out) { *out << e.name; }

class SilentTerminal : public ::testing::TestWithParam<SilentEscape> {};

TEST_P(SilentTerminal, EscapeActsWithoutTheAnswersWaitAndLateAnswersAreNoKeys) {
  SessionOptions options;
  options.answers = false;
  PtySession session(TABLEDRILL_EXE, options);
  ASSERT_TRUE(session.wait_for(prompt_shown)) << session.describe();
  session.send(std::string("1") + kEnter);
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return product_on(s).has_value(); }))
      << session.describe();
  session.send("12");
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) {
    return s.text(kAnswerCol, kAnswerRow, 2) == "12";
  })) << session.describe();
  session.wait_for([](const VtermScreen&) { return false; }, GetParam().typed_after);
  session.send(keys::kEscape);
  EXPECT_TRUE(session.wait_for(
      [](const VtermScreen& s) {
        return s.text(kAnswerCol, kAnswerRow, 2) == "  " && cursor_at(s, kAnswerCol, kAnswerRow);
      },
      GetParam().cleared_within))
      << "cleared without the answers' wait\n"
      << session.describe();
  session.send("5");
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) {
    return s.text(kAnswerCol, kAnswerRow, 1) == "5";
  })) << session.describe();
  // Every answer the drill asks for, come at last.
  session.send("\x1b[?0u\x1b[1;1R\x1bP>|xterm(380)\x1b\\\x1b[>41;380;0c\x1b[?64;1;2c");
  session.wait_for([](const VtermScreen&) { return false; }, milliseconds{300});
  EXPECT_EQ(session.screen().text(kAnswerCol, kAnswerRow, 8), "5       ") << session.describe();
  EXPECT_TRUE(cursor_at(session.screen(), kAnswerCol + 1, kAnswerRow)) << session.describe();
}

INSTANTIATE_TEST_SUITE_P(Wire, SilentTerminal, ::testing::ValuesIn(kSilentEscapes),
                         [](const auto& info) { return std::string(info.param.name); });

// kitty keys: Alt, keypad digits, as the protocol with flags 27 sends them.
std::string kitty_alt_keypad(const std::string& digits) {
  constexpr int kLeftAlt = 57443;
  constexpr int kKeypad0 = 57399;
  std::string keys = "\x1b[" + std::to_string(kLeftAlt) + ";3u";
  for (char d : digits) {
    const std::string code = std::to_string(kKeypad0 + (d - '0'));
    keys += "\x1b[" + code + ";3u\x1b[" + code + ";3:3u";
  }
  return keys + "\x1b[" + std::to_string(kLeftAlt) + ";1:3u";
}

// A terminal slow to start answers the keyboard-flags query a second after
// the prompt is up: the protocol is turned on then, and Alt with keypad
// digits composes a character from then on.
TEST(Wire, AKeyboardProtocolAnswerALittleLateTurnsTheProtocolOn) {
  SessionOptions options;
  options.answers = false;
  PtySession session(TABLEDRILL_EXE, options);
  ASSERT_TRUE(session.wait_for(prompt_shown)) << session.describe();
  session.wait_for([](const VtermScreen&) { return false; }, milliseconds{1000});
  EXPECT_EQ(session.transcript().find(kKittyPush), std::string::npos);
  session.send("\x1b[?0u");
  ASSERT_TRUE(session.wait_for([&](const VtermScreen&) {
    return session.transcript().find(kKittyPush) != std::string::npos;
  })) << session.describe();
  session.send(kitty_alt_keypad("49"));  // '1'
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return s.text(kCountCol, 1, 1) == "1"; }))
      << session.describe();
  session.send("\x1b[13u");  // Enter
  ASSERT_TRUE(session.wait_for([](const VtermScreen& s) { return product_on(s).has_value(); }))
      << session.describe();
}

// Waiting at the prompt, the program sleeps until a key comes: a handful of
// wake-ups over a second at most (a loaded machine may add some), where a
// timer-driven wait would take dozens.
// Also once a resize has woken it: the wake is taken, and the wait goes on.
// A resize that comes just after a key may come while the program draws the
// key's echo, before its next wait has begun: the wait must end all the
// same (the wake pipe holds the signal for it), so the screen is drawn again
// at the new size with no other key. That window is narrow, so the key and
// the resize come in several rounds.
TEST(Wire, TheProgramDoesNotWakeWhileItWaitsForAKey) {
  constexpr long kHandful = 5;
  struct Case {
    const char* name;
    int rounds;  // a resize alone, or just after a key, each round
    bool key;
  };
  const Case kCases[] = {
      {"at the prompt", 0, false},
      {"after a resize", 1, false},
      {"after keys each followed at once by a resize", 12, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PtySession session(TABLEDRILL_EXE);
    ASSERT_TRUE(session.wait_for(prompt_shown)) << session.describe();
    for (int round = 0; round < c.rounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      // A digit, then the Backspace that takes it out again.
      const std::string typed = c.key && round % 2 == 0 ? "4" : "";
      if (c.key) session.send(round % 2 == 0 ? "4" : keys::kBackspace);
      // The emulator wiped: what it shows after the resize was drawn again.
      const int cols = 100 - round % 2 * 10;
      session.resize_and_clear(cols, 30);
      ASSERT_TRUE(session.wait_for([&](const VtermScreen& s) {
        return s.cols() == cols && text_at(s, 1, 1, kPrompt + typed) &&
               cursor_at(s, kCountCol + static_cast<int>(typed.size()), 1);
      })) << session.describe();
    }
    session.wait_for([](const VtermScreen&) { return false; }, milliseconds{200});
    const long before = voluntary_switches(session.pid());
    const long ticks_before = cpu_ticks(session.pid());
    session.wait_for([](const VtermScreen&) { return false; }, milliseconds{1000});
    const long after = voluntary_switches(session.pid());
    ASSERT_GE(before, 0);
    EXPECT_LE(after - before, kHandful);
    // A loop that never sleeps makes no wake-ups either: it uses the time.
    EXPECT_LT(cpu_ticks(session.pid()) - ticks_before, 10);
  }
}

}  // namespace
}  // namespace e2e
