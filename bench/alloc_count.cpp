// Counts a program's allocations from outside it: preloaded
// (LD_PRELOAD) into the program a benchmark starts, it counts every
// malloc, calloc and realloc (operator new goes through malloc) into a
// file the benchmark names in ALLOC_COUNT_FILE and reads. Part of the
// benchmarks only, never of the program.
#include "bench/alloc_count.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

namespace {

AllocCounts* counts = nullptr;

[[gnu::constructor]] void map_counts() {
  const char* path = std::getenv(kAllocCountFile);
  if (path == nullptr) return;
  const int fd = open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  void* p = mmap(nullptr, sizeof(AllocCounts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (p != MAP_FAILED) counts = static_cast<AllocCounts*>(p);
}

void count(std::size_t bytes) {
  if (counts == nullptr) return;
  ++counts->allocations;
  counts->bytes += bytes;
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  count(size);
  return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t n, std::size_t size) {
  count(n * size);
  return __libc_calloc(n, size);
}

extern "C" void* realloc(void* p, std::size_t size) {
  count(size);
  return __libc_realloc(p, size);
}
