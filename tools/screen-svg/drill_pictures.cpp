// Draws the README's pictures from the real drill: runs it in a
// pseudo-terminal of 80x25 through three examples (two right, one wrong) to
// its end, and writes the screen as SVG during the second example and when
// the results are shown.
//   drill_pictures OUTPUT_FOLDER [TABLEDRILL]
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "tests/e2e/drill_screen.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/pty_session.h"
#include "tools/screen-svg/svg_screen.h"

namespace {

using e2e::PtySession;
using e2e::VtermScreen;

constexpr int kExamples = 3;
constexpr int kWrongExample = 3;    // answered one too high
constexpr int kPictureExample = 2;  // shown with its answer and the verdict

// "a*b=" where the example window shows its factors.
constexpr int kFactorsCol = 37;
constexpr int kFactorsRow = 8;
constexpr int kVerdictRow = 10;

bool is_factor(char c) { return c >= '2' && c <= '9'; }

std::optional<int> product_on(const VtermScreen& s) {
  const std::string t = s.text(kFactorsCol, kFactorsRow, 4);
  if (t.size() != 4 || !is_factor(t[0]) || t[1] != '*' || !is_factor(t[2]) || t[3] != '=') {
    return std::nullopt;
  }
  return (t[0] - '0') * (t[2] - '0');
}

// A new example: its factors shown and no verdict yet.
bool new_example(const VtermScreen& s) {
  return product_on(s).has_value() && s.text(kFactorsCol, kVerdictRow, 7) == "       ";
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "drill_pictures: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

// Waits for what the step needs; says which step stalled when it does not come.
bool wait(PtySession& session, const PtySession::Condition& cond, const char* step) {
  if (session.wait_for(cond)) return true;
  std::fprintf(stderr, "drill_pictures: no %s\n%s\n", step, session.describe().c_str());
  return false;
}

bool answer_examples(PtySession& session, const std::string& folder) {
  for (int round = 1; round <= kExamples; ++round) {
    if (!wait(session, new_example, "new example")) return false;
    const bool right = round != kWrongExample;
    const int answer = *product_on(session.screen()) + (right ? 0 : 1);
    session.send(std::to_string(answer) + e2e::keys::kEnter);
    const char* verdict = right ? e2e::kRight : e2e::kWrong;
    if (!wait(
            session,
            [&](const VtermScreen& s) {
              return e2e::text_at(s, kFactorsCol, kVerdictRow, verdict);
            },
            "verdict")) {
      return false;
    }
    if (round == kPictureExample &&
        !write_file(folder + "/drill-example.svg",
                    screen_svg::screen_svg(session.screen(), "tabledrill: an example answered"))) {
      return false;
    }
    session.send(e2e::keys::kEnter);
  }
  return true;
}

bool draw(const std::string& folder, const std::string& program) {
  PtySession session(program);
  if (!session.error().empty()) {
    std::fprintf(stderr, "drill_pictures: %s\n", session.error().c_str());
    return false;
  }
  if (!wait(
          session, [](const VtermScreen& s) { return e2e::text_at(s, 1, 1, e2e::kPrompt); },
          "prompt")) {
    return false;
  }
  session.send(std::to_string(kExamples) + e2e::keys::kEnter);
  if (!answer_examples(session, folder)) return false;
  const e2e::Rect r = e2e::kResultWindow;
  if (!wait(
          session,
          [&](const VtermScreen& s) { return e2e::text_at(s, r.left, r.top + 1, "Ваша оценка 4"); },
          "results")) {
    return false;
  }
  if (!write_file(folder + "/drill-results.svg",
                  screen_svg::screen_svg(session.screen(), "tabledrill: the results"))) {
    return false;
  }
  session.send(e2e::keys::kEnter);
  const auto status = session.wait_exit();
  if (!status || !status->exited || status->code != 0) {
    std::fprintf(stderr, "drill_pictures: the drill did not end with status 0\n%s\n",
                 session.describe().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: drill_pictures OUTPUT_FOLDER [TABLEDRILL]\n");
    return 2;
  }
  return draw(argv[1], argc == 3 ? argv[2] : TABLEDRILL_EXE) ? 0 : 1;
}
