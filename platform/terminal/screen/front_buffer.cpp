/*
 * Draws by difference: the renderer compares the wanted grid with the remembered one and appends
 * bytes, and the written cells are then remembered as shown.
 */
#include "platform/terminal/screen/front_buffer.h"

namespace platform::terminal {

void FrontBuffer::reset(int width, int height, const Cell& fill, std::size_t ahead) {
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<Cell> shown(cells, fill);
  // A new out buffer, not a reserve on the old one: what a larger terminal
  // took is given back.
  std::string out;
  // For 80 x 25 cells this is 2000 * 30 + 96 = 60096 bytes, plus ahead.
  out.reserve(render_capacity(cells) + ahead);
  shown_.swap(shown);
  out_.swap(out);
  width_ = width;
  height_ = height;
}

void FrontBuffer::update(GridView wanted, Coord cursor, std::span<const std::uint8_t> rows,
                         const TerminalProfile& profile) {
  render(shown(), wanted, cursor, state_, out_, rows, profile);
  const auto w = static_cast<std::size_t>(width_);
  // Copied only after render, which reads shown_ through a view; copying first would leave it no
  // differences to send.
  for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
    if (!rows.empty() && rows[y] == 0) continue;
    for (std::size_t i = y * w; i < (y + 1) * w; ++i) {
      if (wanted.cells[i].written) shown_[i] = wanted.cells[i];
    }
  }
}

void FrontBuffer::forget_state() {
  // The renderer sends the wrap-off sequence only while this flag is clear.
  const bool autowrap_off = state_.autowrap_off;
  state_ = TerminalState{};
  state_.autowrap_off = autowrap_off;
}

void FrontBuffer::forget_shown() {
  shown_.assign(shown_.size(), Cell{});
  forget_state();
}

}  // namespace platform::terminal
