#include "platform/files.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/posix/system/error_numbers.h"
#include "platform/process.h"

namespace platform {
namespace {

TEST(ErrorNumbers, ErrnoBecomesTheSystemErrorNumber) {
  const struct {
    int err;
    std::uint32_t expected;
  } cases[] = {
      {EBADF, kErrorInvalidHandle},
      {EPIPE, kErrorBrokenPipe},
      {ENOSPC, kErrorDiskFull},
      {EDQUOT, kErrorDiskFull},
      {EROFS, kErrorWriteProtect},
      {EIO, kErrorGenFailure},
      {EACCES, kErrorAccessDenied},
      {EPERM, kErrorAccessDenied},
      {ENOENT, kErrorFileNotFound},
      {EEXIST, kErrorAlreadyExists},
      {ENOTEMPTY, kErrorDirNotEmpty},
      {EBUSY, kErrorSharingViolation},
      {ETXTBSY, kErrorSharingViolation},
      {ENOMEM, kErrorNotEnoughMemory},
      {EINVAL, kErrorInvalidParameter},
      // Unmapped numbers can never collide with a mapped one.
      {EAGAIN, EAGAIN + posix::kUnmappedErrnoBase},
      {ECONNRESET, ECONNRESET + 10000u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(posix::system_error_from_errno(c.err), c.expected) << "errno " << c.err;
  }
}

TEST(Descriptors, FileTypesOfPipesFilesDevicesAndBadHandles) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(GetFileType(static_cast<Handle>(fds[0])), kFileTypePipe);
  FILE* tmp = std::tmpfile();
  ASSERT_NE(tmp, nullptr);
  EXPECT_EQ(GetFileType(static_cast<Handle>(fileno(tmp))), kFileTypeDisk);
  int null_fd = open("/dev/null", O_WRONLY);
  EXPECT_EQ(GetFileType(static_cast<Handle>(null_fd)), kFileTypeChar);
  // Whatever errno held before, a bad handle fails as one; a failed read
  // counts no bytes.
  for (Handle bad : {kInvalidHandle, Handle{987}}) {
    errno = ENOENT;
    EXPECT_EQ(GetFileType(bad), kFileTypeUnknown);
    EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
    char byte = 0;
    std::uint32_t count = 99;
    EXPECT_FALSE(ReadFile(bad, &byte, 1, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  }
  close(null_fd);
  std::fclose(tmp);
  close(fds[0]);
  close(fds[1]);
}

// Descriptor 0 is a handle like any other: standard input, here a pipe's
// write end.
TEST(Descriptors, DescriptorZeroIsAValidHandle) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int saved = dup(0);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(dup2(fds[1], 0), 0);
  const std::uint32_t type = GetFileType(Handle{0});
  std::uint32_t n = 0;
  const bool wrote = WriteFile(Handle{0}, "z", 1, &n);
  dup2(saved, 0);
  close(saved);
  EXPECT_EQ(type, kFileTypePipe);
  EXPECT_TRUE(wrote);
  EXPECT_EQ(n, 1u);
  close(fds[1]);
  char got[2] = {};
  EXPECT_EQ(read(fds[0], got, sizeof got), 1);
  EXPECT_EQ(got[0], 'z');
  close(fds[0]);
}

TEST(Descriptors, PipeReadsWritesEndOfInputAndBrokenPipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Handle r = static_cast<Handle>(fds[0]);
  Handle w = static_cast<Handle>(fds[1]);
  std::uint32_t n = 0;
  ASSERT_TRUE(WriteFile(w, "12\r\n", 4, &n));
  EXPECT_EQ(n, 4u);
  ASSERT_TRUE(CloseHandle(w));
  char buf[16];
  ASSERT_TRUE(ReadFile(r, buf, sizeof buf, &n));
  EXPECT_EQ(std::string(buf, n), "12\r\n");
  // The end of input is no interruption, whatever an earlier call left in
  // errno.
  errno = EINTR;
  ASSERT_TRUE(ReadFile(r, buf, sizeof buf, &n));
  EXPECT_EQ(n, 0u);
  ASSERT_TRUE(CloseHandle(r));
  EXPECT_FALSE(CloseHandle(r));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);

  // SIGPIPE is ignored, so writing into a pipe nobody reads is an error.
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  EXPECT_FALSE(WriteFile(static_cast<Handle>(fds[1]), "x", 1, &n));
  EXPECT_EQ(GetLastError(), kErrorBrokenPipe);
  EXPECT_EQ(n, 0u);
  close(fds[1]);
}

TEST(Descriptors, ShortWritesAreContinuedUntilEverythingIsWritten) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // More than a pipe holds, so the writer is forced into several writes.
  const std::string big(1 << 20, 'z');
  std::string got;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[1]);
    alarm(10);
    char buf[4096];
    ssize_t n;
    std::size_t total = 0;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) total += static_cast<std::size_t>(n);
    _exit(total == big.size() ? 0 : 1);
  }
  close(fds[0]);
  std::uint32_t n = 0;
  EXPECT_TRUE(WriteFile(static_cast<Handle>(fds[1]), big.data(),
                        static_cast<std::uint32_t>(big.size()), &n));
  EXPECT_EQ(n, big.size());
  close(fds[1]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Process, ModuleHandleIsTheLoadBiasOfTheProgram) {
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&GetModuleHandleA), &info), 0);
  // A position-independent program is loaded at its bias; a fixed-address
  // one has none, so its addresses are already those of the file.
  const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  const auto* header = static_cast<const Elf64_Ehdr*>(info.dli_fbase);
  const std::uintptr_t expected = header->e_type == ET_DYN ? base : 0;
  EXPECT_EQ(GetModuleHandleA(nullptr), expected);
  EXPECT_EQ(GetModuleHandleA("other"), 0u);
  // An address less the handle is already the file's: nothing is added back.
  EXPECT_EQ(GetLinkedImageBase(GetModuleHandleA(nullptr)), 0u);
}

}  // namespace
// The random seed of the drill: milliseconds of the monotonic clock, so two
// runs a moment apart ask different examples.
TEST(Process, TickCountIsTheMonotonicClockInMilliseconds) {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const auto clock_ms = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                                   static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
  const std::uint32_t ticks = GetTickCount();
  EXPECT_LE(ticks - clock_ms, 50u);
  timespec pause{0, 30'000'000};
  nanosleep(&pause, nullptr);
  const std::uint32_t later = GetTickCount() - ticks;
  EXPECT_GE(later, 30u);
  EXPECT_LT(later, 5000u);
}

}  // namespace platform
