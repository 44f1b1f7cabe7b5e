#include "platform/posix/screen/renderer.h"

#include "platform/common/utf8.h"

#include "platform/posix/screen/ansi.h"
#include "platform/model/glyphs.h"

namespace platform::posix {
namespace {

// CUP with two 5-digit numbers, a full SGR, a 3-byte glyph.
constexpr std::size_t kMostPerCell = 14 + 12 + 3;
constexpr std::size_t kMostFraming = 64;

void move_to(int x, int y, TerminalState& term, std::string& out) {
  if (term.cursor_known && term.x == x && term.y == y) return;
  ansi::cursor_position(out, x, y);
  term.cursor_known = true;
  term.x = x;
  term.y = y;
}

void draw_cell(const Cell& cell, int x, int y, int width, TerminalState& term,
               std::string& out) {
  move_to(x, y, term, out);
  if (!term.attr_known || term.attr != cell.attr) {
    ansi::select_attribute(out, cell.attr);
    term.attr_known = true;
    term.attr = cell.attr;
  }
  char utf8[4];
  out.append(utf8, static_cast<std::size_t>(encode_utf8(glyph(cell.ch, cell.page), utf8)));
  // Autowrap is off while drawing, so the last column keeps the cursor;
  // terminals disagree on the details, so the next cell gets a CUP.
  if (x + 1 < width) {
    term.x = x + 1;
  } else {
    term.cursor_known = false;
  }
}

// What an update needs around its cells: the cursor is hidden only when it
// has to jump to reach them, and autowrap is turned off only when the last
// column is drawn. A typed character at the cursor is then its glyph alone.
struct Framing {
  bool hide_cursor = false;
  bool autowrap_off = false;
};

Framing framing_for(GridView shown, GridView wanted, const TerminalState& term) {
  Framing f;
  bool known = term.cursor_known;
  int next_x = term.x;
  int next_y = term.y;
  std::size_t i = 0;
  for (int y = 0; y < wanted.height; ++y) {
    for (int x = 0; x < wanted.width; ++x, ++i) {
      const Cell& want = wanted.cells[i];
      if (!want.written || want == shown.cells[i]) continue;
      if (!known || x != next_x || y != next_y) f.hide_cursor = true;
      known = x + 1 < wanted.width;  // as draw_cell leaves it
      f.autowrap_off = f.autowrap_off || !known;
      next_x = x + 1;
      next_y = y;
    }
  }
  return f;
}

}  // namespace

std::size_t render_capacity(std::size_t cells) { return cells * kMostPerCell + kMostFraming; }

void render(GridView shown, GridView wanted, Coord cursor, TerminalState& term,
            std::string& out) {
  const Framing f = framing_for(shown, wanted, term);
  if (f.hide_cursor) ansi::hide_cursor(out);
  if (f.autowrap_off) ansi::autowrap_off(out);
  std::size_t i = 0;
  for (int y = 0; y < wanted.height; ++y) {
    for (int x = 0; x < wanted.width; ++x, ++i) {
      const Cell& want = wanted.cells[i];
      if (!want.written || want == shown.cells[i]) continue;
      draw_cell(want, x, y, wanted.width, term, out);
    }
  }
  if (f.autowrap_off) ansi::autowrap_on(out);
  move_to(cursor.X, cursor.Y, term, out);
  if (f.hide_cursor) ansi::show_cursor(out);
}

}  // namespace platform::posix
