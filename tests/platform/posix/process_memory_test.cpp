// Reading the process's own memory without faulting: what is readable is
// read, what is not gives false, both where the system reads it directly and
// where it refuses that (a container's system-call filter commonly does),
// so that the read goes through a pipe.
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/exceptions.h"

namespace {

// From here on process_vm_readv fails with EPERM; every other call goes on.
bool refuse_direct_reads() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_process_vm_readv, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Whether the system reads this process's memory directly: not where it
// is refused, nor under an emulator that lacks the call.
bool direct_reads() {
  char from[8] = "1234567";
  char to[8] = {};
  iovec local{to, sizeof to};
  iovec remote{from, sizeof from};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == sizeof to;
}

// An emulator that runs the test (qemu-user) takes no system-call filter.
constexpr int kNoFilter = 100;

// The reads, each a different exit code when it goes wrong; 0 when all do
// as they should.
int read_cases(bool refuse) {
  if (refuse && !refuse_direct_reads()) return kNoFilter;
  const bool direct = direct_reads();
  if (refuse && direct) return 1;
  const long page = sysconf(_SC_PAGESIZE);
  void* guarded = mmap(nullptr, static_cast<std::size_t>(page), PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (guarded == MAP_FAILED) return 2;
  static std::array<char, 8192> source;
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('a' + i % 26);
  // Twice each: the pipe made by the first read serves the next.
  for (int round = 0; round < 2; ++round) {
    std::array<char, 64> got{};
    std::size_t count = 99;
    if (!platform::ReadProcessMemory(source.data() + 3, got.data(), got.size(), &count)) return 3;
    if (count != got.size() || std::memcmp(got.data(), source.data() + 3, got.size()) != 0)
      return 4;
    if (!platform::ReadProcessMemory(source.data(), got.data(), 8, nullptr)) return 5;
    count = 99;
    if (platform::ReadProcessMemory(guarded, got.data(), 8, &count) || count != 0) return 6;
    if (platform::ReadProcessMemory(nullptr, got.data(), 8, nullptr)) return 7;
  }
  // Longer than the pipe is sure to hold: only the direct read takes it.
  std::array<char, 8192> big{};
  std::size_t count = 99;
  const bool read_big = platform::ReadProcessMemory(source.data(), big.data(), big.size(), &count);
  if (read_big != direct || count != (direct ? big.size() : 0)) return 8;
  return 0;
}

TEST(ProcessMemory, ReadsWhatIsReadableWhetherOrNotTheDirectReadIsAllowed) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "direct read refused" : "direct read allowed");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(read_cases(refused));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    if (refused && WEXITSTATUS(status) == kNoFilter) {
      std::printf("no system-call filter here: the refused read is not tried\n");
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
