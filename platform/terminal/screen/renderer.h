// Turns the difference between what the terminal shows and what the screen
// model holds into the bytes that make the terminal show the model, choosing
// for every changed stretch the cheapest way the terminal can be told.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/model/screen_model.h"
#include "platform/terminal/screen/glyph_bytes.h"
#include "platform/terminal/terminfo/terminal_caps.h"
#include "platform/types.h"

namespace platform::terminal {

// What the terminal is known to be in; updated by render.
struct TerminalState {
  bool cursor_known = false;
  int x = 0;
  int y = 0;
  bool attr_known = false;
  std::uint16_t attr = 7;
  // The cursor's row is known but not its column: after a glyph in the last
  // column terminals differ on where the cursor stands.
  bool row_only = false;
  // Line wrap (DECAWM) was turned off by an earlier update and left so; who
  // writes anything else to the terminal turns it on first.
  bool autowrap_off = false;

  bool row_known() const { return cursor_known || row_only; }
};

struct GridView {
  int width = 0;
  int height = 0;
  std::span<const Cell> cells;  // width * height, row by row
};

// What the terminal can be sent: its capabilities and its character set.
// Without back colour erase an erase is used only where the erased cells
// are to take the default colours; blanks in a colour are sent as spaces
// (or one space repeated by REP). Bright colours on a terminal of fewer
// than 16 are drawn in their dark half.
struct TerminalProfile {
  TerminalCaps caps = kAssumedCaps;
  const GlyphBytes* glyphs = &GlyphBytes::utf8();
};

// The most bytes render can append for a grid of that many cells, so that a
// buffer reserved once never grows.
std::size_t render_capacity(std::size_t cells);

// The cursor render is given when the caller moves it elsewhere next (an
// absolute move out of the drawing): it stays where the drawing ends.
inline constexpr Coord kCursorLeft{-1, -1};

// Appends to out: what makes the terminal show the cells of wanted that
// differ from shown (never-written cells are skipped), then a cursor move to
// the wanted cursor where needed (none for kCursorLeft). shown and wanted have the same size; only
// the rows whose flag in rows is set are looked at (every row when rows is
// empty). Appends nothing when the terminal already shows everything.
void render(GridView shown, GridView wanted, Coord cursor, TerminalState& term, std::string& out,
            std::span<const std::uint8_t> rows = {}, const TerminalProfile& profile = {});

}  // namespace platform::terminal
