/*
 * Scans a grid's rows from the bottom up, each row left to right, stopping at the first cell that
 * counts as drawn.
 */
#include "platform/posix/screen/drawn_rows.h"

#include "platform/model/glyphs.h"

namespace platform::posix {
namespace {

constexpr std::uint16_t kDefaultColours = 0x07;

// Only the low byte of attr is compared, so a blank with 0x0107 still shows nothing.
bool shows_something(const Cell& c) {
  return c.written && ((c.attr & 0xFF) != kDefaultColours || glyph(c.ch, c.page) != U' ');
}

}  // namespace

bool row_shows_something(terminal::GridView shown, int y) {
  for (int x = 0; x < shown.width; ++x) {
    if (shows_something(
            shown.cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(shown.width) +
                        static_cast<std::size_t>(x)])) {
      return true;
    }
  }
  return false;
}

int first_row_below(terminal::GridView shown) {
  for (int y = shown.height - 1; y >= 0; --y) {
    // A hit on the bottom row gives shown.height, one past the grid.
    if (row_shows_something(shown, y)) return y + 1;
  }
  return -1;
}

}  // namespace platform::posix
