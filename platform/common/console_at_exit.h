// Whether the program waits for a key before it ends: only after a run-time
// error report, and only on a console that closes with the program (one no
// other process is attached to: a double click opened it), so that the
// report can be read. A shell's console stays open by itself.
#pragma once

#include <cstdint>

namespace platform {

struct ConsoleAtExit {
  bool report_written = false;
  // Processes attached to the program's console, itself included; 0 when it
  // has none.
  std::uint32_t console_processes = 0;
  bool output_is_console = false;  // the report went to the console
  bool input_is_console = false;   // a key can be read from it
};

bool waits_for_key_at_exit(const ConsoleAtExit& console);

}  // namespace platform
