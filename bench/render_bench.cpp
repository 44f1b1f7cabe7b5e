// Plays a drill-like sequence of screen updates against the renderer and
// reports what each update costs on the wire. Figures are printed, never
// checked.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/model/screen_model.h"
#include "platform/terminal/screen/renderer.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counting replacement of the global allocator. GCC cannot see that this
// delete pairs with the malloc in this new, hence the pragma.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using platform::Cell;
using platform::Coord;
using platform::Page;
using platform::ScreenModel;
using platform::terminal::GridView;
using platform::terminal::TerminalState;

constexpr int kWidth = 80;
constexpr int kHeight = 25;

// Texts in code page 866.
constexpr std::string_view kPrompt =
    "\x82\xa2\xa5\xa4\xa8\xe2\xa5 \xaa\xae\xab\xa8\xe7\xa5\xe1\xe2\xa2\xae";
constexpr std::string_view kQuestion = "\x97\xa5\xac\xe3 \xe0\xa0\xa2\xad\xae";
constexpr std::string_view kGood = "\x8c\xae\xab\xae\xa4\xa5\xe6";
constexpr std::string_view kMarks = "\x8e\xe6\xa5\xad\xaa\xa0: 5";

// The console calls the driver makes, one cell at a time.
void put_text(ScreenModel& m, int x, int y, std::string_view text, std::uint16_t attr) {
  for (char c : text) {
    const Coord at{static_cast<std::int16_t>(x++), static_cast<std::int16_t>(y)};
    m.write_chars(at, &c, 1, Page::kCp866);
    m.write_attrs(at, &attr, 1);
  }
  m.set_cursor({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
}

void clear_window(ScreenModel& m, int left, int top, int right, int bottom, std::uint16_t attr) {
  const auto count = static_cast<std::uint32_t>(right - left + 1);
  for (int y = top; y <= bottom; ++y) {
    const Coord at{static_cast<std::int16_t>(left), static_cast<std::int16_t>(y)};
    m.fill_attr(at, count, attr);
    m.fill_char(at, count, ' ', Page::kCp866);
  }
  m.set_cursor({static_cast<std::int16_t>(left), static_cast<std::int16_t>(top)});
}

using Update = void (*)(ScreenModel&);

const Update kScript[] = {
    [](ScreenModel& m) {
      clear_window(m, 0, 0, kWidth - 1, kHeight - 1, 0x07);
      put_text(m, 0, 0, kPrompt, 0x07);
    },
    [](ScreenModel& m) { put_text(m, 27, 0, "3", 0x07); },
    [](ScreenModel& m) { clear_window(m, 29, 4, 49, 10, 0x37); },
    [](ScreenModel& m) {
      put_text(m, 34, 5, kQuestion, 0x37);
      put_text(m, 36, 7, "7*8=", 0x37);
    },
    [](ScreenModel& m) { put_text(m, 40, 7, "5", 0x37); },
    [](ScreenModel& m) { put_text(m, 41, 7, "6", 0x37); },
    [](ScreenModel& m) { put_text(m, 36, 9, kGood, 0x37); },
    [](ScreenModel& m) {
      clear_window(m, 29, 12, 49, 16, 0x17);
      put_text(m, 31, 13, kMarks, 0x17);
    },
};
constexpr std::size_t kUpdates = std::size(kScript);

struct Flusher {
  ScreenModel model;
  std::vector<Cell> shown;
  TerminalState term;
  std::string out;
  long writes = 0;
  long bytes = 0;

  Flusher() {
    model.reset(kWidth, kHeight);
    shown.assign(model.cells().size(), Cell{});
    out.reserve(platform::terminal::render_capacity(shown.size()));
  }

  // As the terminal flushes: only the rows the model marked are looked at
  // and copied.
  void flush() {
    out.clear();
    const std::vector<std::uint8_t>& rows = model.dirty_rows();
    platform::terminal::render(GridView{kWidth, kHeight, shown},
                               GridView{kWidth, kHeight, model.cells()}, model.cursor(), term, out,
                               rows);
    for (std::size_t y = 0; y < rows.size(); ++y) {
      if (rows[y] == 0) continue;
      std::copy_n(model.cells().begin() + static_cast<std::ptrdiff_t>(y * kWidth), kWidth,
                  shown.begin() + static_cast<std::ptrdiff_t>(y * kWidth));
    }
    model.clear_dirty();
    if (!out.empty()) ++writes;
    bytes += static_cast<long>(out.size());
    benchmark::DoNotOptimize(out.data());
  }
};

void BM_DrillScript(benchmark::State& state) {
  long writes = 0;
  long bytes = 0;
  long allocations = 0;
  long updates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Flusher f;
    state.ResumeTiming();
    const long before = g_allocations.load();
    for (Update update : kScript) {
      update(f.model);
      f.flush();
    }
    allocations += g_allocations.load() - before;
    writes += f.writes;
    bytes += f.bytes;
    updates += static_cast<long>(kUpdates);
  }
  const double n = static_cast<double>(updates);
  state.counters["bytes_per_update"] = static_cast<double>(bytes) / n;
  state.counters["writes_per_update"] = static_cast<double>(writes) / n;
  state.counters["allocations_per_flush"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_DrillScript);

// Digits typed one by one after the "=" of the question window, each flushed
// as the line editor flushes its echo: the common case. Every eighth key the
// cursor goes back to the reply's start (its flush is timed with the keys,
// its bytes are not counted), and each round types other digits, so that
// every key changes its cell.
void BM_OneDigitEcho(benchmark::State& state) {
  constexpr int kReplyColumn = 40;
  constexpr int kReplyLength = 8;
  Flusher f;
  for (Update update : kScript) {
    update(f.model);
    f.flush();
  }
  f.bytes = 0;
  f.writes = 0;
  long allocations = 0;
  long keys = 0;
  long back_bytes = 0;
  long back_writes = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    const int column = static_cast<int>(keys % kReplyLength);
    if (column == 0) {
      const long b = f.bytes;
      const long w = f.writes;
      f.model.set_cursor({kReplyColumn, 7});
      f.flush();
      back_bytes += f.bytes - b;
      back_writes += f.writes - w;
    }
    const char digit = static_cast<char>('0' + (keys / kReplyLength) % 10);
    put_text(f.model, kReplyColumn + column, 7, std::string_view(&digit, 1), 0x37);
    f.flush();
    ++keys;
  }
  allocations = g_allocations.load() - before;
  const long bytes = f.bytes - back_bytes;
  const long writes = f.writes - back_writes;
  const double n = static_cast<double>(keys);
  // Model write and flush of one typed key, in seconds.
  state.counters["time_per_key"] =
      benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_update"] = static_cast<double>(bytes) / n;
  state.counters["writes_per_update"] = static_cast<double>(writes) / n;
  state.counters["allocations_per_flush"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_OneDigitEcho);

// Everything known drawn again, as after a resize.
void BM_FullRedraw(benchmark::State& state) {
  Flusher f;
  for (Update update : kScript) {
    update(f.model);
    f.flush();
  }
  f.bytes = 0;
  f.writes = 0;
  long flushes = 0;
  for (auto _ : state) {
    f.shown.assign(f.shown.size(), Cell{});
    f.term = TerminalState{};
    f.model.mark_dirty();
    f.flush();
    ++flushes;
  }
  const double n = static_cast<double>(flushes);
  state.counters["bytes_per_update"] = static_cast<double>(f.bytes) / n;
  state.counters["writes_per_update"] = static_cast<double>(f.writes) / n;
}
BENCHMARK(BM_FullRedraw);

}  // namespace

BENCHMARK_MAIN();
