// The whole drill on the wire: the built program in an 80x25 pseudo-terminal
// (libvterm as its screen) plays a scripted drill of three examples, every
// answer typed as two digits key by key and Enter after each verdict; the
// curses baseline plays the same script in the same run. Prints, for both,
// the bytes of the whole session, of the first frame, of each typed digit
// and each verdict, of the first and a further example, the results and the
// exit, the writes per update, the time to the first prompt (median of
// several starts) and the wake-ups per second while idle at the prompt.
// A static program that only writes the same first frame and waits
// (start_floor) is started with them, the floor of any start. The programs
// are started in turn, ABCABC..., and the table gives the first program's
// figures over each other's. Prints a Markdown table of figures
// (tools/readme-figures puts it into the README); checks nothing.
//   session_bench [starts] [name=path | -name=path ...]   (-name: only started)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  bool plays = true;  // false: only started (the floor)
};

struct Figures {
  bool played = false;
  double start_ms = 0;
  double silent_start_ms = 0;
  double koi8_start_ms = -1;  // -1: not started so
  std::size_t session = 0;
  std::size_t first_frame = 0;
  double first_digit = 0;
  double other_digit = 0;
  double verdict = 0;
  std::size_t first_example = 0;
  double other_example = 0;
  std::size_t results = 0;
  std::size_t exit = 0;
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

double start_ms(const Program& p, const e2e::SessionOptions& options) {
  const auto t0 = Clock::now();
  PtySession s(p.path, options);
  if (!s.wait_for(prompt_shown)) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// One kind of start: the terminal's options, and which programs take part.
struct StartKind {
  e2e::SessionOptions options;
  std::vector<bool> left_out;  // by program; empty: none
};

// The median start time of each program in each kind of start (-1 for a
// program left out), every program in every kind started in turn (ABCABC...),
// so that a shared, noisy machine slows none of them more than the others.
std::vector<std::vector<double>> median_start_ms(const std::vector<Program>& programs, int starts,
                                                 const std::vector<StartKind>& kinds) {
  std::vector<std::vector<std::vector<double>>> times(
      kinds.size(), std::vector<std::vector<double>>(programs.size()));
  for (int i = 0; i < starts; ++i) {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      for (std::size_t p = 0; p < programs.size(); ++p) {
        if (p < kinds[k].left_out.size() && kinds[k].left_out[p]) continue;
        times[k][p].push_back(start_ms(programs[p], kinds[k].options));
      }
    }
  }
  std::vector<std::vector<double>> medians(kinds.size());
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    for (std::vector<double>& t : times[k]) {
      std::sort(t.begin(), t.end());
      medians[k].push_back(t.empty() ? -1 : t[t.size() / 2]);
    }
  }
  return medians;
}

// A KOI8-R locale made in a folder of its own with localedef, so that the
// system's need not have it; empty when it cannot be made.
std::string koi8_locale_folder() {
  char folder[] = "/tmp/session_bench.XXXXXX";
  if (mkdtemp(folder) == nullptr) return {};
  const std::string command =
      std::string("localedef -i ru_RU -f KOI8-R '") + folder + "/ru_RU.KOI8-R' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return folder;
}

// The session of one program: every figure but the start times.
Figures play(const Program& p) {
  Figures f;
  f.played = true;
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
  double examples = 0;
  ++updates;
  for (int i = 0; i < kExamples; ++i) {
    const std::size_t example =
        key(s, "\r", [](const VtermScreen& v) { return product_on(v).has_value(); });
    if (i == 0) {
      f.first_example = example;
    } else {
      examples += static_cast<double>(example);
    }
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
  f.results =
      key(s, "\r", [](const VtermScreen& v) { return v.text(30, 17, 13) == "Ваша оценка 5"; });
  ++updates;
  f.writes_per_update = static_cast<double>(writes(s.pid()) - writes_before) / updates;
  const std::size_t before_exit = s.transcript().size();
  s.send("\r");
  s.wait_exit();
  f.session = s.transcript().size();
  f.exit = f.session - before_exit;
  f.other_example = examples / (kExamples - 1);
  f.first_digit = first / (kExamples + 1);
  f.other_digit = other / kExamples;
  f.verdict = verdicts / kExamples;
  return f;
}

// One row of the table: the figure of each program ("–" for one only
// started, unless the row is about starting), then the first program's
// over each other's.
template <typename Field>
void row(const std::vector<Figures>& all, const char* what, Field field, const char* format,
         bool of_start = false) {
  auto has = [&](const Figures& f) {
    return (f.played || of_start) && static_cast<double>(field(f)) >= 0;
  };
  std::printf("| %s |", what);
  for (const Figures& f : all) {
    std::printf(" ");
    if (has(f)) {
      std::printf(format, field(f));
    } else {
      std::printf("–");
    }
    std::printf(" |");
  }
  const double first = static_cast<double>(field(all.front()));
  for (std::size_t i = 1; i < all.size(); ++i) {
    const double other = static_cast<double>(field(all[i]));
    if (!has(all.front()) || !has(all[i]) || other == 0) {
      std::printf(" – |");
    } else {
      std::printf(" %.2f |", first / other);
    }
  }
  std::printf("\n");
}

}  // namespace

// session_bench [starts] [name=path ...]: without programs named, the built
// drill, the curses baseline and the floor of a start.
int main(int argc, char** argv) {
  const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  std::vector<Program> programs;
  for (int i = 2; i < argc; ++i) {
    char* eq = std::strchr(argv[i], '=');
    if (eq == nullptr) {
      std::fprintf(stderr, "session_bench: %s: want name=path\n", argv[i]);
      return 2;
    }
    *eq = '\0';
    // -name=path: a program that is only started, as the floor is.
    const bool plays = argv[i][0] != '-';
    programs.push_back({argv[i] + (plays ? 0 : 1), eq + 1, plays});
  }
  if (programs.empty()) {
    programs.push_back({"tabledrill", TABLEDRILL_EXE});
#ifdef CURSES_DRILL_EXE
    programs.push_back({"curses", CURSES_DRILL_EXE});
#endif
    programs.push_back({"static floor", START_FLOOR_EXE, false});
  }
  std::vector<StartKind> kinds(2);
  kinds[1].options.answers = false;
  // In a KOI8-R locale, on a terminal that shows that set: the first
  // program alone, the one the locale's cost is asked of (the curses
  // baseline writes its texts as UTF-8 bytes, the floor too, whatever the
  // locale).
  const std::string locales = koi8_locale_folder();
  if (!locales.empty()) {
    StartKind koi8;
    koi8.options.env = {"LANG=ru_RU.KOI8-R", "LOCPATH=" + locales};
    koi8.options.charset = "KOI8-R";
    koi8.left_out.assign(programs.size(), true);
    koi8.left_out[0] = false;
    kinds.push_back(koi8);
  }
  const std::vector<std::vector<double>> start = median_start_ms(programs, starts, kinds);
  if (!locales.empty()) std::system(("rm -rf '" + locales + "'").c_str());
  std::vector<Figures> all;
  for (std::size_t p = 0; p < programs.size(); ++p) {
    all.push_back(programs[p].plays ? play(programs[p]) : Figures{});
    all.back().start_ms = start[0][p];
    all.back().silent_start_ms = start[1][p];
    if (start.size() > 2) all.back().koi8_start_ms = start[2][p];
  }

  std::printf("| 80x25, 3 examples |");
  for (const Program& p : programs) std::printf(" %s |", p.name);
  for (std::size_t i = 1; i < programs.size(); ++i) {
    std::printf(" %s / %s |", programs.front().name, programs[i].name);
  }
  std::printf("\n|---|");
  for (std::size_t i = 0; i < 2 * programs.size() - 1; ++i) std::printf("---|");
  std::printf("\n");
  row(
      all, "whole session, bytes", [](const Figures& f) { return f.session; }, "%zu");
  row(
      all, "first frame (queries, clear, prompt), bytes",
      [](const Figures& f) { return f.first_frame; }, "%zu");
  row(
      all, "first example, bytes", [](const Figures& f) { return f.first_example; }, "%zu");
  row(
      all, "further example, bytes", [](const Figures& f) { return f.other_example; }, "%.1f");
  row(
      all, "first digit of a reply, bytes", [](const Figures& f) { return f.first_digit; }, "%.1f");
  row(
      all, "further digit, bytes", [](const Figures& f) { return f.other_digit; }, "%.1f");
  row(
      all, "verdict, bytes", [](const Figures& f) { return f.verdict; }, "%.1f");
  row(
      all, "results, bytes", [](const Figures& f) { return f.results; }, "%zu");
  row(
      all, "exit, bytes", [](const Figures& f) { return f.exit; }, "%zu");
  row(
      all, "writes per update", [](const Figures& f) { return f.writes_per_update; }, "%.2f");
  row(
      all, "time to first prompt, ms", [](const Figures& f) { return f.start_ms; }, "%.2f", true);
  row(
      all, "the same on a terminal that never answers, ms",
      [](const Figures& f) { return f.silent_start_ms; }, "%.2f", true);
  row(
      all, "the same in a KOI8-R locale, ms", [](const Figures& f) { return f.koi8_start_ms; },
      "%.2f", true);
  row(
      all, "idle wake-ups per second at the prompt",
      [](const Figures& f) { return f.idle_wakeups; }, "%.1f");
  return 0;
}
