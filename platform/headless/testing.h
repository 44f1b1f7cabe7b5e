// Test control of the headless backend: a console that is a screen model with
// no terminal, scripted files behind handles, and a process exit that is
// thrown. Tests link this backend in place of the system's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console_input.h"
#include "platform/types.h"

namespace platform::testing {

// Thrown by ExitProcess.
struct ProcessExit {
  std::uint32_t code;
  // What the exit path told HoldConsoleAtExit: whether a report was written.
  bool held_for_report = false;
};

struct HeadlessOptions {
  int width = 80;
  int height = 25;
  Coord cursor{0, 0};
  std::uint16_t attribute = 7;      // the console's current attribute
  SmallRect visible{0, 0, -1, -1};  // the visible window; Right < Left means the whole buffer
  std::uint32_t tick_count = 0;
};

// Replaces the console with a fresh headless screen model: every cell a blank
// in attribute 7, output code page 866, no queued input, nothing captured,
// and the standard handles back to 0, 1, 2 (standard input reads nothing,
// standard output and error are captured; output is the console).
void use_headless(const HeadlessOptions& options = {});

void set_tick_count(std::uint32_t ticks);

// Screen read-back. Coordinates are 0-based.
std::uint8_t char_at(int x, int y);
std::uint16_t attr_at(int x, int y);
// One row as UTF-8, each cell as the terminal shows it (its byte read through
// the output code page it was written in), trailing blanks kept.
std::string row_text(int y);
// All rows joined by '\n', each with its trailing blanks removed.
std::string screen_text();
Coord cursor();

// A scripted file behind a handle. Each ReadFile takes up to its count from
// the front of the next chunk (a chunk is never merged with the next); when
// the chunks are used up ReadFile reports 0 bytes, or fails with end_error
// when that is non-zero. A non-zero read_error or write_error makes that
// call fail with GetLastError = the error.
struct FakeFile {
  std::vector<std::string> reads;
  std::uint32_t read_error = 0;
  std::uint32_t end_error = 0;
  std::uint32_t write_error = 0;
  std::uint32_t write_limit = 0xFFFFFFFFu;  // most bytes one WriteFile takes
  std::uint32_t file_type = kFileTypePipe;
  // Filled by the backend.
  std::string written;
  int read_calls = 0;
  int write_calls = 0;
  bool closed = false;
};

// The handle stays valid until the next use_headless; the FakeFile must live
// as long.
Handle add_fake_file(FakeFile& file);
// Makes GetStdHandle(which) return h.
void set_std_handle(std::int32_t which, Handle h);

// Bytes written through WriteFile to the standard output and error handles
// while they are the headless defaults. Handle 1 is also the console: what is
// written to it lands in the screen model at the cursor as on a terminal (CR,
// LF, BS and BEL acted on, wrap at the right edge, scroll at the bottom), in
// the console's current attribute.
std::string take_stdout();
std::string take_stderr();

// Key records for the console input handle (standard input).
void push_input(const InputRecord& record);
std::uint32_t queued_input();
// From now on the console input ends once its queued records are taken, as
// redirected input does at its end.
void end_input();

// A FakeFile made standard input is read as redirected input: its bytes
// arrive as key records (each byte a key, LF or CR LF one Enter), and its
// end is the end of the console input.

}  // namespace platform::testing
