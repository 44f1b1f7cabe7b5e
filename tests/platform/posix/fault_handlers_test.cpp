// The fault filter's signal handlers: set with the first filter, kept while
// filters change, and taken away with the last, each signal's action as it
// was before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iterator>

#include "platform/exceptions.h"

namespace {

using platform::ExceptionPointers;
using platform::SetUnhandledExceptionFilter;

std::int32_t decline(ExceptionPointers*) { return 0; }
std::int32_t decline_too(ExceptionPointers*) { return 0; }

void (*handler_of(int signo))(int) {
  struct sigaction now {};
  sigaction(signo, nullptr, &now);
  return now.sa_handler;
}

// The exit code says which check failed.
int filters_child() {
  SetUnhandledExceptionFilter(nullptr);  // whatever the test process had set
  signal(SIGUSR1, SIG_IGN);              // ignored when the program starts: stays so
  const int kSignals[] = {SIGSEGV, SIGFPE, SIGTERM, SIGQUIT, SIGUSR1};
  void (*before[std::size(kSignals)])(int);
  for (std::size_t i = 0; i < std::size(kSignals); ++i) before[i] = handler_of(kSignals[i]);
  SetUnhandledExceptionFilter(decline);
  if (handler_of(SIGSEGV) == before[0] || handler_of(SIGTERM) == before[2]) return 1;
  if (handler_of(SIGUSR1) != SIG_IGN) return 2;
  SetUnhandledExceptionFilter(decline_too);
  if (SetUnhandledExceptionFilter(nullptr) != decline_too) return 3;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (handler_of(kSignals[i]) != before[i]) return 10 + static_cast<int>(i);
  }
  return 0;
}

TEST(FaultHandlers, TheLastFilterTakenAwayGivesEachSignalItsActionBack) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) _exit(filters_child());
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
