// The console's screen buffer as a grid of cells with a cursor, with the
// semantics of the console calls that change it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/model/glyphs.h"
#include "platform/types.h"

namespace platform {

struct Cell {
  std::uint8_t ch = ' ';
  Page page = Page::kCp866;
  // Once the program has put anything here the cell is drawn; before that
  // the terminal keeps whatever it showed.
  bool written = false;
  std::uint16_t attr = 7;

  bool operator==(const Cell&) const = default;
};

class ScreenModel {
 public:
  // Every cell blank, attribute 7, never written; cursor at the top-left.
  void reset(int width, int height);
  // Keeps the cells that still fit; the cursor is pulled inside.
  void resize(int width, int height);
  // Widens and heightens to at least that size and never shrinks, so every
  // cell and the cursor stay as they are, as a console's screen buffer does
  // when its window is made smaller.
  void grow(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<Cell>& cells() const { return cells_; }
  const Cell& at(int x, int y) const { return cells_[index(x, y)]; }
  bool contains(Coord pos) const;

  Coord cursor() const { return cursor_; }
  bool set_cursor(Coord pos);
  // Whether the cursor was placed (or moved by a teletype write) since the
  // last reset: until then it is only assumed.
  bool cursor_placed() const { return cursor_placed_; }
  void unmark_cursor_placed() { cursor_placed_ = false; }

  // The runs start at first and continue on the next rows, stopping at the
  // end of the buffer; each returns the number of cells it reached.
  std::uint32_t fill_attr(Coord first, std::uint32_t count, std::uint16_t attr);
  std::uint32_t fill_char(Coord first, std::uint32_t count, std::uint8_t ch, Page page);
  std::uint32_t write_chars(Coord first, const char* chars, std::uint32_t count, Page page);
  std::uint32_t write_attrs(Coord first, const std::uint16_t* attrs, std::uint32_t count);

  // False (and nothing changes) when scroll lies wholly outside the buffer.
  bool scroll(const SmallRect& scroll, const SmallRect* clip, Coord dest, const CharInfo& fill,
              Page page);

  // One byte as a terminal prints it: CR, LF (as CR LF), BS and BEL are
  // acted on, every other byte is a glyph; a glyph in the last column leaves
  // the wrap pending until the next glyph; a line feed on the bottom row
  // scrolls the whole buffer.
  void teletype(std::uint8_t byte, std::uint16_t attr, Page page);

  // Set by every change of a cell or of the cursor; the owner clears it.
  bool dirty() const { return dirty_; }
  // One flag per row, set when a cell of that row may have changed, so that
  // a flush looks at those rows alone.
  const std::vector<std::uint8_t>& dirty_rows() const { return dirty_rows_; }
  void clear_dirty();
  // Every row as changed (the terminal forgot what it showed).
  void mark_dirty();

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  // Number of cells from first to the end of the buffer; 0 when first is outside.
  std::uint32_t run_length(Coord first, std::uint32_t count) const;
  std::size_t first_index(Coord first) const { return index(first.X, first.Y); }
  void line_feed(std::uint16_t attr);
  // The rows of n cells from cell index first.
  void mark_rows(std::size_t first, std::size_t n);

  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
  std::vector<Cell> scratch_;
  Coord cursor_{0, 0};
  bool wrap_pending_ = false;
  bool cursor_placed_ = false;
  bool dirty_ = false;
  std::vector<std::uint8_t> dirty_rows_;
};

}  // namespace platform
