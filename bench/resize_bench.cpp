// A resize on the wire: the built program in an 80x25 pseudo-terminal
// (libvterm as its screen), at its first example, the terminal grown to
// 500x200 and put back; beside it the curses baseline in the same run.
// Prints, for each, the resident size and the allocations (counted by
// alloc_count.so, preloaded) at 80x25, at 500x200 and back at 80x25, as a
// Markdown table; checks nothing.
//   resize_bench [name=path ...]
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "tests/e2e/pty_session.h"

namespace {

using e2e::PtySession;
using e2e::VtermScreen;
using std::chrono::milliseconds;

constexpr const char* kPrompt = "Ведите количество примеров ";
// Output that has not grown for this long belongs to the update before.
constexpr milliseconds kQuiet{150};

struct Program {
  const char* name;
  const char* path;
};

struct Point {
  long resident_kb = 0;
  std::uint64_t allocations = 0;
  std::uint64_t bytes = 0;
};

long resident_kb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

void settle(PtySession& s) {
  std::size_t size = s.transcript().size();
  for (;;) {
    s.wait_for([](const VtermScreen&) { return false; }, kQuiet);
    if (s.transcript().size() == size) return;
    size = s.transcript().size();
  }
}

// A file of counts, mapped here as the preloaded library maps it there.
class Counts {
 public:
  Counts() {
    char path[] = "/tmp/resize_bench.XXXXXX";
    const int fd = mkstemp(path);
    path_ = path;
    if (fd < 0) return;
    if (ftruncate(fd, sizeof(AllocCounts)) == 0) {
      void* p = mmap(nullptr, sizeof(AllocCounts), PROT_READ, MAP_SHARED, fd, 0);
      if (p != MAP_FAILED) counts_ = static_cast<const AllocCounts*>(p);
    }
    close(fd);
  }
  ~Counts() {
    if (counts_ != nullptr) munmap(const_cast<AllocCounts*>(counts_), sizeof(AllocCounts));
    unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }
  AllocCounts now() const { return counts_ != nullptr ? *counts_ : AllocCounts{}; }

 private:
  std::string path_;
  const AllocCounts* counts_ = nullptr;
};

std::vector<Point> resize_of(const Program& p) {
  Counts counts;
  e2e::SessionOptions options;
  options.env = {std::string("LD_PRELOAD=") + ALLOC_COUNT_LIB,
                 std::string(kAllocCountFile) + "=" + counts.path()};
  PtySession s(p.path, options);
  std::vector<Point> points;
  if (!s.wait_for([](const VtermScreen& v) { return v.text(1, 1, 27) == kPrompt; })) {
    std::fprintf(stderr, "%s: no prompt\n%s\n", p.name, s.describe().c_str());
    return points;
  }
  s.send("3\r");
  settle(s);
  auto take = [&] {
    const AllocCounts c = counts.now();
    points.push_back({resident_kb(s.pid()), c.allocations, c.bytes});
  };
  take();
  s.resize(500, 200);
  settle(s);
  take();
  s.resize(80, 25);
  settle(s);
  take();
  return points;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Program> programs;
  for (int i = 1; i < argc; ++i) {
    char* eq = std::strchr(argv[i], '=');
    if (eq == nullptr) {
      std::fprintf(stderr, "resize_bench: %s: want name=path\n", argv[i]);
      return 2;
    }
    *eq = '\0';
    programs.push_back({argv[i], eq + 1});
  }
  if (programs.empty()) {
    programs.push_back({"tabledrill", TABLEDRILL_EXE});
#ifdef CURSES_DRILL_EXE
    programs.push_back({"curses", CURSES_DRILL_EXE});
#endif
  }
  std::printf(
      "| resize at the first example | resident, KB | allocations since start | "
      "bytes allocated since start |\n|---|---|---|---|\n");
  const char* kWhen[] = {"at 80x25", "at 500x200", "back at 80x25"};
  for (const Program& p : programs) {
    const std::vector<Point> points = resize_of(p);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const long grown = points[i].resident_kb - points[0].resident_kb;
      std::printf("| %s %s | %ld (%+ld) | %llu (%+lld) | %llu (%+lld) |\n", p.name, kWhen[i],
                  points[i].resident_kb, grown,
                  static_cast<unsigned long long>(points[i].allocations),
                  static_cast<long long>(points[i].allocations - points[0].allocations),
                  static_cast<unsigned long long>(points[i].bytes),
                  static_cast<long long>(points[i].bytes - points[0].bytes));
    }
  }
  return 0;
}
