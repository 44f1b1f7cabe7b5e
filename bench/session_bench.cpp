// The whole drill on the wire: the built program in an 80x25 pseudo-terminal
// (libvterm as its screen) plays a scripted drill of three examples, every
// answer typed as two digits key by key and Enter after each verdict; the
// curses baseline plays the same script in the same run. Prints, for both,
// the bytes of the whole session, of the first frame, of each typed digit
// and each verdict, the writes per update, the time to the first prompt
// (median of several starts) and the wake-ups per second while idle at the
// prompt. Prints figures; checks nothing.
//   session_bench [starts]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/pty_session.h"

namespace {

using e2e::PtySession;
using e2e::VtermScreen;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr const char* kPrompt = "Ведите количество примеров ";
constexpr int kExamples = 3;
// Output that has not grown for this long belongs to the update before.
constexpr milliseconds kQuiet{60};
constexpr milliseconds kIdle{1000};

struct Program {
  const char* name;
  const char* path;
};

struct Figures {
  double start_ms = 0;
  double silent_start_ms = 0;
  std::size_t session = 0;
  std::size_t first_frame = 0;
  double first_digit = 0;
  double other_digit = 0;
  double verdict = 0;
  double writes_per_update = 0;
  double idle_wakeups = 0;
};

// A number field of /proc/<pid>/<file>, as "name: value" or "name value".
long proc_field(pid_t pid, const char* file, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(name, 0) == 0) return std::atol(line.c_str() + name.size() + 1);
  }
  return -1;
}

long writes(pid_t pid) { return proc_field(pid, "io", "syscw"); }
long voluntary_switches(pid_t pid) { return proc_field(pid, "status", "voluntary_ctxt_switches"); }

bool prompt_shown(const VtermScreen& s) {
  return s.text(1, 1, 27) == kPrompt && s.cursor().col == 28 && s.cursor().row == 1;
}

// "a*b=" at (37, 8): the product, once the whole example is drawn.
std::optional<int> product_on(const VtermScreen& s) {
  static const std::regex kFactors("([2-9])\\*([2-9])=");
  std::smatch m;
  const std::string text = s.text(37, 8, 4);
  if (!std::regex_match(text, m, kFactors) || s.cursor().col != 41 || s.cursor().row != 8) {
    return std::nullopt;
  }
  return std::stoi(m[1]) * std::stoi(m[2]);
}

// Pumps the output until it has been quiet for a while.
void settle(PtySession& s) {
  std::size_t size = s.transcript().size();
  for (;;) {
    s.wait_for([](const VtermScreen&) { return false; }, kQuiet);
    if (s.transcript().size() == size) return;
    size = s.transcript().size();
  }
}

// Sends one key, waits for its effect, and returns the bytes it cost.
std::size_t key(PtySession& s, const char* bytes, const PtySession::Condition& shown) {
  const std::size_t mark = s.transcript().size();
  s.send(bytes);
  if (!s.wait_for(shown)) std::fprintf(stderr, "no effect of a key:\n%s\n", s.describe().c_str());
  settle(s);
  return s.transcript().size() - mark;
}

double start_ms(const Program& p, bool answers) {
  e2e::SessionOptions options;
  options.answers = answers;
  const auto t0 = Clock::now();
  PtySession s(p.path, options);
  if (!s.wait_for(prompt_shown)) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median_start_ms(const Program& p, int starts, bool answers) {
  std::vector<double> times;
  for (int i = 0; i < starts; ++i) times.push_back(start_ms(p, answers));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

Figures play(const Program& p, int starts) {
  Figures f;
  f.start_ms = median_start_ms(p, starts, true);
  f.silent_start_ms = median_start_ms(p, starts, false);

  PtySession s(p.path);
  s.wait_for(prompt_shown);
  settle(s);
  f.first_frame = s.transcript().size();
  const long idle_before = voluntary_switches(s.pid());
  s.wait_for([](const VtermScreen&) { return false; }, kIdle);
  f.idle_wakeups = static_cast<double>(voluntary_switches(s.pid()) - idle_before) * 1000.0 /
                   static_cast<double>(kIdle.count());

  const long writes_before = writes(s.pid());
  int updates = 0;
  double first = key(s, "3", [](const VtermScreen& v) { return v.text(28, 1, 1) == "3"; });
  double other = 0;
  double verdicts = 0;
  ++updates;
  for (int i = 0; i < kExamples; ++i) {
    key(s, "\r", [](const VtermScreen& v) { return product_on(v).has_value(); });
    ++updates;
    char answer[4];
    std::snprintf(answer, sizeof answer, "%02d", *product_on(s.screen()));
    const char d0[] = {answer[0], 0};
    const char d1[] = {answer[1], 0};
    first += key(s, d0, [&](const VtermScreen& v) { return v.text(41, 8, 1) == d0; });
    other += key(s, d1, [&](const VtermScreen& v) { return v.text(42, 8, 1) == d1; });
    verdicts += key(s, "\r", [](const VtermScreen& v) { return v.text(37, 10, 7) == "Молодец"; });
    updates += 3;
  }
  key(s, "\r", [](const VtermScreen& v) { return v.text(30, 17, 13) == "Ваша оценка 5"; });
  ++updates;
  f.writes_per_update = static_cast<double>(writes(s.pid()) - writes_before) / updates;
  s.send("\r");
  s.wait_exit();
  f.session = s.transcript().size();
  f.first_digit = first / (kExamples + 1);
  f.other_digit = other / kExamples;
  f.verdict = verdicts / kExamples;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  std::vector<Program> programs{{"tabledrill", TABLEDRILL_EXE}};
#ifdef CURSES_DRILL_EXE
  programs.push_back({"curses", CURSES_DRILL_EXE});
#endif
  std::printf("%-34s", "80x25, 3 examples");
  for (const Program& p : programs) std::printf("%14s", p.name);
  std::printf("\n");
  std::vector<Figures> all;
  for (const Program& p : programs) all.push_back(play(p, starts));
  auto row = [&](const char* what, auto field, const char* format) {
    std::printf("%-34s", what);
    for (const Figures& f : all) std::printf(format, field(f));
    std::printf("\n");
  };
  row(
      "whole session, bytes", [](const Figures& f) { return f.session; }, "%14zu");
  row(
      "first frame, bytes", [](const Figures& f) { return f.first_frame; }, "%14zu");
  row(
      "first digit of a reply, bytes", [](const Figures& f) { return f.first_digit; }, "%14.1f");
  row(
      "second digit, bytes", [](const Figures& f) { return f.other_digit; }, "%14.1f");
  row(
      "verdict, bytes", [](const Figures& f) { return f.verdict; }, "%14.1f");
  row(
      "writes per update", [](const Figures& f) { return f.writes_per_update; }, "%14.2f");
  row(
      "time to first prompt, ms (median)", [](const Figures& f) { return f.start_ms; }, "%14.1f");
  row(
      "  the same, terminal never answers", [](const Figures& f) { return f.silent_start_ms; },
      "%14.1f");
  row(
      "idle wake-ups per second", [](const Figures& f) { return f.idle_wakeups; }, "%14.1f");
  return 0;
}
