// When the console's window is held open after the program's end.
#include "platform/common/console_at_exit.h"

#include <gtest/gtest.h>

namespace {

using platform::ConsoleAtExit;

struct HoldCase {
  const char* name;
  ConsoleAtExit console;
  bool waits;
};

TEST(ConsoleAtExit, WaitsOnlyAfterAReportOnAConsoleOfItsOwn) {
  // The console values are, in order, whether a report was made, how many processes share the
  // console, and whether output and input are on it. The first row alone meets every condition; a
  // count of 2 or 3 means that another process still uses the window.
  const HoldCase cases[] = {
      {"report, own console (a double click)", {true, 1, true, true}, true},
      {"normal end, own console", {false, 1, true, true}, false},
      {"report, console shared with cmd", {true, 2, true, true}, false},
      {"report, console shared with a shell and its host", {true, 3, true, true}, false},
      {"report, no console at all", {true, 0, false, false}, false},
      {"report, output redirected", {true, 1, false, true}, false},
      {"report, input redirected: no key to wait for", {true, 1, true, false}, false},
      {"normal end, shared console", {false, 2, true, true}, false},
  };
  for (const HoldCase& c : cases) {
    // Names the failing row, since all of them share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::waits_for_key_at_exit(c.console), c.waits);
  }
}

}  // namespace
