// The test control of the headless console.
#include "platform/headless/testing.h"

#include "platform/common/utf8.h"
#include "platform/headless/headless_console.h"
#include "platform/model/glyphs.h"

namespace platform::testing {
namespace {

using headless::HeadlessConsole;

const ScreenModel& model() { return HeadlessConsole::instance().model(); }

bool inside(int x, int y) {
  return x >= 0 && y >= 0 && x < model().width() && y < model().height();
}

// The swap empties the captured string, so the next call returns only what was written since.
std::string take(std::string& s) {
  std::string out;
  out.swap(s);
  return out;
}

}  // namespace

void use_headless(const HeadlessOptions& options) { HeadlessConsole::instance().reset(options); }

void set_tick_count(std::uint32_t ticks) { HeadlessConsole::instance().set_ticks(ticks); }

// Outside the screen the answer is 0, so a test may probe any coordinates.
std::uint8_t char_at(int x, int y) { return inside(x, y) ? model().at(x, y).ch : 0; }

std::uint16_t attr_at(int x, int y) { return inside(x, y) ? model().at(x, y).attr : 0; }

std::string row_text(int y) {
  std::string out;
  if (y < 0 || y >= model().height()) return out;
  // Four bytes is the longest UTF-8 form of one character.
  char utf8[4];
  for (int x = 0; x < model().width(); ++x) {
    const Cell& cell = model().at(x, y);
    char32_t ch = glyph(cell.ch, cell.page);
    out.append(utf8, static_cast<std::size_t>(encode_utf8(ch, utf8)));
  }
  return out;
}

std::string screen_text() {
  std::string out;
  for (int y = 0; y < model().height(); ++y) {
    std::string row = row_text(y);
    // For "ab  " the last non-blank is at 1, so erasing starts at 2. In a blank row
    // find_last_not_of gives npos, and npos + 1 wraps to 0, which erases the whole row.
    row.erase(row.find_last_not_of(' ') + 1);
    if (y > 0) out.push_back('\n');
    out += row;
  }
  return out;
}

Coord cursor() { return model().cursor(); }

// Gives kInvalidHandle once all 64 slots are taken; use_headless frees them.
Handle add_fake_file(FakeFile& file) { return HeadlessConsole::instance().fakes().add(file); }

void set_std_handle(std::int32_t which, Handle h) {
  HeadlessConsole::instance().set_std_handle(which, h);
}

std::string take_stdout() { return take(HeadlessConsole::instance().captured_stdout()); }

std::string take_stderr() { return take(HeadlessConsole::instance().captured_stderr()); }

void push_input(const InputRecord& record) { HeadlessConsole::instance().input().push(record); }

std::uint32_t queued_input() {
  return static_cast<std::uint32_t>(HeadlessConsole::instance().input().size());
}

// Ends with the default kErrorHandleEof; records already queued can still be read.
void end_input() { HeadlessConsole::instance().input().end(); }

}  // namespace platform::testing
