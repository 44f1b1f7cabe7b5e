// What a running process has used, read from /proc: how often it gave up
// the processor of its own accord (each wake-up ends in one), and its
// processor time.
#pragma once

#include <sys/types.h>

namespace e2e {

// Voluntary context switches so far; -1 when the process is gone.
long voluntary_switches(pid_t pid);

// User and system time so far, in clock ticks.
long cpu_ticks(pid_t pid);

}  // namespace e2e
