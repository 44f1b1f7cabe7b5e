#include "platform/posix/renderer.h"

#include "platform/posix/ansi.h"
#include "platform/posix/glyphs.h"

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

}  // namespace

std::size_t render_capacity(std::size_t cells) { return cells * kMostPerCell + kMostFraming; }

void render(GridView shown, GridView wanted, Coord cursor, TerminalState& term,
            std::string& out) {
  bool drawing = false;
  std::size_t i = 0;
  for (int y = 0; y < wanted.height; ++y) {
    for (int x = 0; x < wanted.width; ++x, ++i) {
      const Cell& want = wanted.cells[i];
      if (!want.written || want == shown.cells[i]) continue;
      if (!drawing) {
        ansi::hide_cursor(out);
        ansi::autowrap_off(out);
        drawing = true;
      }
      draw_cell(want, x, y, wanted.width, term, out);
    }
  }
  if (drawing) ansi::autowrap_on(out);
  move_to(cursor.X, cursor.Y, term, out);
  if (drawing) ansi::show_cursor(out);
}

}  // namespace platform::posix
