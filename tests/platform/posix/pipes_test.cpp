// The program's own pipes: a private pipe never takes a standard descriptor,
// even with standard input and output closed, and leaves none open when it
// fails; the wake pipe becomes readable
// when a handler signals it, and quiet again once drained.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/system/private_pipe.h"
#include "platform/posix/system/wake_pipe.h"

namespace {

using platform::posix::private_pipe;

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

// In a child, with descriptors 0 and 1 closed: the ends are above 2, closed
// on exec, and carry a byte from one to the other. The exit code says which
// check failed.
int private_pipe_child() {
  close(0);
  close(1);
  int fds[2] = {-1, -1};
  if (!private_pipe(fds)) return 10;
  if (fds[0] <= 2 || fds[1] <= 2 || fds[0] == fds[1]) return 11;
  if ((fcntl(fds[0], F_GETFD) & FD_CLOEXEC) == 0 || (fcntl(fds[1], F_GETFD) & FD_CLOEXEC) == 0) {
    return 12;
  }
  const char sent = 'x';
  char got = 0;
  if (write(fds[1], &sent, 1) != 1 || read(fds[0], &got, 1) != 1 || got != sent) return 13;
  return 0;
}

// In a child with room for one descriptor past the standard ones: the read
// end moves up into it, the write end cannot, and the pipe fails with the
// error of the move, leaving no descriptor of its own open.
int failed_pipe_child() {
  // The lowest free descriptor past the standard ones is the one room left.
  const int room = fcntl(2, F_DUPFD, 3);
  if (room < 0) return 20;
  close(room);
  const rlim_t most = static_cast<rlim_t>(room) + 1;
  const rlimit limit{most, most};
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 21;
  close(0);
  close(1);
  int fds[2] = {-1, -1};
  if (private_pipe(fds)) return 22;
  if (errno != EINVAL && errno != EMFILE) return 23;
  for (int fd : {0, 1, room}) {
    if (fcntl(fd, F_GETFD) != -1) return 24;
  }
  return 0;
}

TEST(Pipes, APrivatePipeNeverTakesAStandardDescriptor) {
  for (int (*child)() : {private_pipe_child, failed_pipe_child}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(child());
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

TEST(Pipes, TheWakePipeWakesOnceSignalledUntilDrained) {
  ASSERT_TRUE(platform::posix::wake_pipe_open());
  const int fd = platform::posix::wake_pipe_fd();
  ASSERT_GT(fd, 2);
  platform::posix::wake_pipe_drain();
  EXPECT_FALSE(readable(fd));
  platform::posix::wake_pipe_signal();
  EXPECT_TRUE(readable(fd));
  platform::posix::wake_pipe_drain();
  EXPECT_FALSE(readable(fd));
  // Opened once: a second open keeps the same pipe.
  ASSERT_TRUE(platform::posix::wake_pipe_open());
  EXPECT_EQ(platform::posix::wake_pipe_fd(), fd);
}

}  // namespace
