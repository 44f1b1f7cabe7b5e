// The choice to hold the console's window open after a report.
#include "platform/common/console_at_exit.h"

namespace platform {

bool waits_for_key_at_exit(const ConsoleAtExit& console) {
  return console.report_written && console.console_processes == 1 && console.output_is_console &&
         console.input_is_console;
}

}  // namespace platform
