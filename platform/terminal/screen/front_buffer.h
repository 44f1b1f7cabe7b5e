// The front buffer of a terminal: what it shows, what it is known to be
// in, and the bytes on their way to it, with the one call that turns a
// wanted grid into those bytes. The POSIX terminal and the web page's
// terminal both draw through it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/model/screen_model.h"
#include "platform/terminal/screen/renderer.h"
#include "platform/types.h"

namespace platform::terminal {

class FrontBuffer {
 public:
  // The terminal shows fill in each of its width x height cells. The grid
  // and the out buffer (room for the largest update and `ahead` bytes sent
  // before it) are allocated before anything changes: running out of
  // memory leaves the buffer as it was. Bytes not yet taken from out() are
  // dropped. The terminal's state is left alone.
  void reset(int width, int height, const Cell& fill, std::size_t ahead = 0);

  // Appends to out() the bytes that make the terminal show wanted (of the
  // shown grid's size) with its cursor at cursor. Only the rows flagged in
  // rows are looked at (every row when rows is empty); their written cells
  // are then what the terminal shows, and a never-written cell leaves the
  // terminal's as it was.
  void update(GridView wanted, Coord cursor, std::span<const std::uint8_t> rows,
              const TerminalProfile& profile);

  // The terminal's cursor and attribute are unknown; whether line wrap is
  // off is still known.
  void forget_state();
  // What reached the terminal is unknown: every cell is drawn again by the
  // next update, from a forgotten state.
  void forget_shown();

  GridView shown() const { return {width_, height_, std::span<const Cell>(shown_)}; }
  TerminalState& state() { return state_; }
  std::string& out() { return out_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> shown_;  // one cell per terminal cell, row by row
  TerminalState state_;
  std::string out_;
};

}  // namespace platform::terminal
