// Every escape sequence the program sends to a terminal, and the parser of
// the one reply it asks for (the cursor position report).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::posix::ansi {

// SGR 0, DECTCEM show, DECAWM on: what the terminal is left in at exit.
extern const std::string_view kExitReset;

void cursor_position(std::string& out, int x, int y);  // 0-based cell
void select_attribute(std::string& out, std::uint16_t attr);
void hide_cursor(std::string& out);
void show_cursor(std::string& out);
void autowrap_off(std::string& out);
void autowrap_on(std::string& out);
// The cursor position request followed by a primary device attributes
// request, which nearly every terminal answers, so that a terminal that
// ignores the first still ends the wait.
void cursor_query(std::string& out);

struct QueryScan {
  bool done = false;        // the device attributes reply (or the report) arrived
  bool have_position = false;
  int x = 0;                // 0-based
  int y = 0;
};

// Scans bytes read after cursor_query. Replies are cut out of the buffer;
// whatever is left (keys typed meanwhile) stays in it, in order.
void scan_query_replies(std::string& bytes, QueryScan& scan);

}  // namespace platform::posix::ansi
