// Runs the fault child program and collects how it ended. The tests' only
// contact with the operating system's process calls.
#pragma once

#include <string>
#include <vector>

namespace runtime_test {

struct ChildEnd {
  bool exited = false;  // ended by exit; else by a signal, or timed out
  int exit_code = -1;
  int signal = 0;  // the signal that ended it
  bool timed_out = false;
  std::string output;  // all of its standard output
};

// Runs the fault child with argv[1] = kind, standard input an open empty
// pipe; kills it after timeout_ms.
ChildEnd run_fault_child(const std::string& kind, int timeout_ms = 10000);

// Starts the fault child, waits until it wrote ready_text, sends it the
// signal named by signal_name ("TERM", "INT", "HUP"), and collects its end.
ChildEnd signal_fault_child(const std::string& kind, const std::string& ready_text,
                            const std::string& signal_name, int timeout_ms = 10000);

// Number of the signal named "TERM", "INT", ...
int signal_number(const std::string& name);

// Lines of a command's standard output (for addr2line).
std::vector<std::string> command_output_lines(const std::vector<std::string>& argv);

}  // namespace runtime_test
