// What a running process has used, read from /proc: how often it gave up
// the processor of its own accord (each wake-up ends in one), and its
// processor time; its state and its children.
#pragma once

#include <sys/types.h>

namespace e2e {

// Voluntary context switches so far; -1 when the process is gone.
long voluntary_switches(pid_t pid);

// User and system time so far, in clock ticks.
long cpu_ticks(pid_t pid);

// The state letter of /proc/<pid>/stat: 'T' while stopped, 'S' asleep;
// '?' when the process is gone.
char process_state(pid_t pid);
// Waits up to five seconds for the state; false when it does not come.
bool wait_state(pid_t pid, char state);

// The first child of a process; -1 when it has none.
pid_t first_child(pid_t pid);

}  // namespace e2e
