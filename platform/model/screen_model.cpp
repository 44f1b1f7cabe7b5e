/*
 * Keeps the grid as one row-major vector and turns console writes, scrolls and terminal bytes into
 * changes of its cells. Runs are cut to length by run_length, written, then reported through
 * mark_rows, so that a flush finds the changed rows; teletype stores at the cursor and leaves
 * wrapping to line_feed, which scrolls on the bottom row. A new model is 0 by 0, so reset must
 * come before teletype, which indexes the cursor's cell unchecked. From then on the cursor stays
 * inside the grid.
 */
#include "platform/model/screen_model.h"

#include <algorithm>

namespace platform {
namespace {

struct Box {
  int left, top, right, bottom;  // inclusive
  bool empty() const { return left > right || top > bottom; }
  bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Rectangles that do not meet give an empty box: columns 90 to 95 against 0 to 79 give left 90,
// right 79.
Box intersect(const SmallRect& r, const Box& b) {
  return {std::max<int>(r.Left, b.left), std::max<int>(r.Top, b.top),
          std::min<int>(r.Right, b.right), std::min<int>(r.Bottom, b.bottom)};
}

}  // namespace

// Allocated before anything changes: a failed allocation leaves the model
// as it was, whole. The copy a scroll works from only has its room taken:
// its pages are touched by the first scroll, not by every resize.
void ScreenModel::reset(int width, int height) {
  // At least one cell, so that the cursor at 0, 0 has a cell and mark_rows never divides by a zero
  // width.
  const int w = std::max(width, 1);
  const int h = std::max(height, 1);
  std::vector<Cell> cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Cell{});
  std::vector<Cell> scratch;
  scratch.reserve(cells.size());
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(h), 1);
  cells_.swap(cells);
  scratch_.swap(scratch);
  dirty_rows_.swap(rows);
  width_ = w;
  height_ = h;
  cursor_ = {0, 0};
  wrap_pending_ = false;
  cursor_placed_ = false;
  dirty_ = true;
}

void ScreenModel::clear_dirty() {
  dirty_ = false;
  std::fill(dirty_rows_.begin(), dirty_rows_.end(), 0);
}

void ScreenModel::mark_dirty() {
  dirty_ = true;
  std::fill(dirty_rows_.begin(), dirty_rows_.end(), 1);
}

void ScreenModel::mark_rows(std::size_t first, std::size_t n) {
  // With n at 0, first + n - 1 below would wrap around when first is 0.
  if (n == 0) return;
  dirty_ = true;
  const std::size_t w = static_cast<std::size_t>(width_);
  // A run may cross rows: at width 80, 10 cells from index 75 end at 84 and flag rows 0 and 1.
  for (std::size_t y = first / w, last = (first + n - 1) / w; y <= last; ++y) dirty_rows_[y] = 1;
}

// The new grid is made whole, the cells that fit copied, before the old
// one goes: memory that runs out leaves the model as it was.
void ScreenModel::resize(int width, int height) {
  ScreenModel resized;
  resized.reset(width, height);
  for (int y = 0; y < std::min(resized.height_, height_); ++y) {
    for (int x = 0; x < std::min(resized.width_, width_); ++x) {
      resized.cells_[resized.index(x, y)] = cells_[index(x, y)];
    }
  }
  resized.cursor_ = {static_cast<std::int16_t>(std::min<int>(cursor_.X, resized.width_ - 1)),
                     static_cast<std::int16_t>(std::min<int>(cursor_.Y, resized.height_ - 1))};
  // reset cleared this flag, so it is carried over by hand; the row flags stay as reset left them,
  // all set.
  resized.cursor_placed_ = cursor_placed_;
  *this = std::move(resized);
}

void ScreenModel::grow(int width, int height) {
  if (width <= width_ && height <= height_) return;
  // Each side grows alone: 80 by 25 asked for 100 by 20 becomes 100 by 25.
  resize(std::max(width, width_), std::max(height, height_));
}

bool ScreenModel::contains(Coord pos) const {
  return pos.X >= 0 && pos.Y >= 0 && pos.X < width_ && pos.Y < height_;
}

bool ScreenModel::set_cursor(Coord pos) {
  if (!contains(pos)) return false;
  cursor_ = pos;
  // A pending wrap belongs to the old position; kept, it would send the next glyph to the
  // following row.
  wrap_pending_ = false;
  cursor_placed_ = true;
  dirty_ = true;
  return true;
}

std::uint32_t ScreenModel::run_length(Coord first, std::uint32_t count) const {
  if (!contains(first)) return 0;
  // At 80 by 25, a run from column 70 of row 24 has 2000 - 1990 = 10 cells left, whatever the
  // count.
  std::size_t left = cells_.size() - first_index(first);
  return static_cast<std::uint32_t>(std::min<std::size_t>(count, left));
}

std::uint32_t ScreenModel::fill_attr(Coord first, std::uint32_t count, std::uint16_t attr) {
  std::uint32_t n = run_length(first, count);
  // When first is outside, n is 0 and the loop ends at once, so the meaningless index is never
  // used.
  for (std::size_t i = first_index(first), end = i + n; i < end; ++i) {
    cells_[i].attr = attr;
    cells_[i].written = true;
  }
  if (n > 0) mark_rows(first_index(first), n);
  return n;
}

std::uint32_t ScreenModel::fill_char(Coord first, std::uint32_t count, std::uint8_t ch, Page page) {
  std::uint32_t n = run_length(first, count);
  for (std::size_t i = first_index(first), end = i + n; i < end; ++i) {
    cells_[i].ch = ch;
    cells_[i].page = page;
    cells_[i].written = true;
  }
  if (n > 0) mark_rows(first_index(first), n);
  return n;
}

std::uint32_t ScreenModel::write_chars(Coord first, const char* chars, std::uint32_t count,
                                       Page page) {
  std::uint32_t n = run_length(first, count);
  std::size_t start = n > 0 ? first_index(first) : 0;
  for (std::uint32_t k = 0; k < n; ++k) {
    Cell& cell = cells_[start + k];
    cell.ch = static_cast<std::uint8_t>(chars[k]);
    cell.page = page;
    cell.written = true;
  }
  mark_rows(start, n);
  return n;
}

std::uint32_t ScreenModel::write_attrs(Coord first, const std::uint16_t* attrs,
                                       std::uint32_t count) {
  std::uint32_t n = run_length(first, count);
  std::size_t start = n > 0 ? first_index(first) : 0;
  for (std::uint32_t k = 0; k < n; ++k) {
    cells_[start + k].attr = attrs[k];
    cells_[start + k].written = true;
  }
  mark_rows(start, n);
  return n;
}

// The source is read whole before anything is written, so overlapping moves
// are safe. Cells of the source that the moved block does not cover take the
// fill; nothing outside the clip changes.
bool ScreenModel::scroll(const SmallRect& rect, const SmallRect* clip_rect, Coord dest,
                         const CharInfo& fill, Page page) {
  const Box buffer{0, 0, width_ - 1, height_ - 1};
  const Box src = intersect(rect, buffer);
  if (src.empty()) return false;
  const Box clip = clip_rect ? intersect(*clip_rect, buffer) : buffer;
  // Measured from the corner as given, not the clipped one: with Left at -5 and dest.X at 0,
  // column 0 still moves to column 5.
  const int dx = dest.X - rect.Left;
  const int dy = dest.Y - rect.Top;
  scratch_ = cells_;
  const Cell blank{fill.AsciiChar, page, true, fill.Attributes};
  // Filling comes before moving: the other way round, the fill would wipe moved cells that land
  // inside the source.
  for (int y = src.top; y <= src.bottom; ++y) {
    for (int x = src.left; x <= src.right; ++x) {
      if (clip.holds(x, y)) cells_[index(x, y)] = blank;
    }
  }
  for (int y = src.top; y <= src.bottom; ++y) {
    for (int x = src.left; x <= src.right; ++x) {
      const int tx = x + dx;
      const int ty = y + dy;
      if (!buffer.holds(tx, ty) || !clip.holds(tx, ty)) continue;
      const Cell& from = scratch_[index(x, y)];
      Cell& to = cells_[index(tx, ty)];
      // What the terminal showed in a never-written cell is unknown, so it
      // cannot be moved; a written cell it lands on becomes a plain blank.
      if (from.written) {
        to = from;
      } else if (scratch_[index(tx, ty)].written) {
        to = Cell{' ', Page::kCp866, true, 7};
      } else {
        // Neither cell was ever written, but the fill may have just marked the target as written;
        // copying puts that back.
        to = from;
      }
    }
  }
  // What changed lies in the clip and the source's rows.
  const int top = std::max(0, std::min(src.top, clip.top));
  const int bottom = std::min(height_ - 1, std::max(src.bottom, clip.bottom));
  mark_rows(index(0, top), static_cast<std::size_t>(bottom - top + 1) * width_);
  dirty_ = true;
  return true;
}

void ScreenModel::line_feed(std::uint16_t attr) {
  cursor_.X = 0;
  if (cursor_.Y + 1 < height_) {
    ++cursor_.Y;
    return;
  }
  // With a single row the scroll below would have an empty source and do nothing, so the row is
  // blanked directly.
  if (height_ == 1) {
    fill_char(Coord{0, 0}, static_cast<std::uint32_t>(width_), ' ', Page::kCp866);
    fill_attr(Coord{0, 0}, static_cast<std::uint32_t>(width_), attr);
    return;
  }
  const SmallRect whole{0, 1, static_cast<std::int16_t>(width_ - 1),
                        static_cast<std::int16_t>(height_ - 1)};
  // Rows 1 and down move up by one; the bottom row, which no moved row covers, takes the fill in
  // attr. The cursor stays on that row.
  scroll(whole, nullptr, Coord{0, 0}, CharInfo{' ', attr}, Page::kCp866);
}

void ScreenModel::teletype(std::uint8_t byte, std::uint16_t attr, Page page) {
  dirty_ = true;
  cursor_placed_ = true;
  switch (byte) {
    case 7: return;
    case 8:
      wrap_pending_ = false;
      if (cursor_.X > 0) --cursor_.X;
      return;
    case 13:
      wrap_pending_ = false;
      cursor_.X = 0;
      return;
    case 10:
      // Dropped before the feed, so a full row followed by LF advances one row, not two.
      wrap_pending_ = false;
      line_feed(attr);
      return;
    default: break;
  }
  // The wrap is carried out only now, so filling the bottom row to its last column does not
  // scroll; the next glyph does.
  if (wrap_pending_) {
    wrap_pending_ = false;
    line_feed(attr);
  }
  cells_[index(cursor_.X, cursor_.Y)] = Cell{byte, page, true, attr};
  dirty_rows_[static_cast<std::size_t>(cursor_.Y)] = 1;
  if (cursor_.X + 1 < width_) {
    ++cursor_.X;
  } else {
    // The cursor waits on the last column rather than one past it, which keeps it a valid index.
    wrap_pending_ = true;
  }
}

}  // namespace platform
