// Turns the difference between what the terminal shows and what the screen
// model holds into the bytes that make the terminal show the model.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/model/screen_model.h"
#include "platform/types.h"

namespace platform::posix {

// What the terminal is known to be in; updated by render.
struct TerminalState {
  bool cursor_known = false;
  int x = 0;
  int y = 0;
  bool attr_known = false;
  std::uint16_t attr = 7;
};

struct GridView {
  int width = 0;
  int height = 0;
  std::span<const Cell> cells;  // width * height, row by row
};

// The most bytes render can append for a grid of that many cells, so that a
// buffer reserved once never grows.
std::size_t render_capacity(std::size_t cells);

// Appends to out: the cells of wanted that differ from shown (never-written
// cells are skipped), then a cursor move to the wanted cursor where needed.
// shown and wanted have the same size. Appends nothing when the terminal
// already shows everything.
void render(GridView shown, GridView wanted, Coord cursor, TerminalState& term, std::string& out);

}  // namespace platform::posix
