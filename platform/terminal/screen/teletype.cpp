#include "platform/terminal/screen/teletype.h"

#include <algorithm>

#include "platform/model/glyphs.h"
#include "platform/terminal/screen/ansi.h"

namespace platform::terminal {
namespace {

// Ending an open line, then a row's line end.
constexpr std::size_t kLineEnds = 4;
constexpr char kUnprintable = '?';

bool is_blank(const Cell& c) { return !c.written || glyph(c.ch, c.page) == U' '; }

bool same_glyph(const Cell& a, const Cell& b) {
  const bool blank = is_blank(a);
  if (blank != is_blank(b)) return false;
  return blank || (a.ch == b.ch && a.page == b.page);
}

// A glyph table can only hold printable bytes, but a control byte here would
// be the escape sequence this output promises never to send.
void put_glyph(const Cell& c, std::string& out, const GlyphBytes& glyphs) {
  if (is_blank(c)) {
    out.push_back(' ');
    return;
  }
  const GlyphBytes::Glyph& g = glyphs.of(c);
  const auto first = static_cast<unsigned char>(g.bytes[0]);
  constexpr unsigned char kFirstPrintable = 0x20;
  constexpr unsigned char kDelete = 0x7F;
  if (g.size == 0 || (g.size == 1 && (first < kFirstPrintable || first == kDelete))) {
    out.push_back(kUnprintable);
    return;
  }
  out.append(g.bytes.data(), g.size);
}

}  // namespace

std::size_t Teletype::capacity(std::size_t cells) {
  // Every row at least one cell, so at most one pair of line ends a cell.
  return cells * (GlyphBytes::kMostBytes + kLineEnds) + kLineEnds;
}

void Teletype::reset(int width, int height) {
  std::vector<Cell> printed(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  printed_.swap(printed);
  width_ = width;
  height_ = height;
  open_row_ = kNoRow;
}

// The columns a row's text takes: up to its last glyph that is not a
// blank. The blanks before it stay, keeping each text in its column, as
// the report's indented lines need.
int Teletype::text_end(const Cell* row, int width) {
  int end = width;
  while (end > 0 && is_blank(row[end - 1])) --end;
  return end;
}

bool Teletype::same_as_printed(const Cell* row, int y) const {
  const Cell* printed =
      printed_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  for (int x = 0; x < width_; ++x) {
    if (!same_glyph(row[x], printed[x])) return false;
  }
  return true;
}

void Teletype::print_row(const Cell* row, int y, bool stays_open, std::string& out,
                         const GlyphBytes& glyphs) {
  Cell* printed = printed_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  const int now = text_end(row, width_);
  const int before = text_end(printed, width_);
  if (now == 0) {
    // Nothing to show; a line still open on this row would now be stale.
    if (open_row_ == y) end_line(out);
    std::copy(row, row + width_, printed);
    return;
  }
  // An open row is never blank.
  const bool lengthened =
      open_row_ == y && now > before && std::equal(row, row + before, printed, same_glyph);
  int from = 0;
  if (lengthened) {
    from = before;
  } else {
    end_line(out);
  }
  for (int x = from; x < now; ++x) put_glyph(row[x], out, glyphs);
  open_row_ = y;
  if (!stays_open) end_line(out);
  std::copy(row, row + width_, printed);
}

void Teletype::print(GridView wanted, Coord cursor, std::string& out, const GlyphBytes& glyphs) {
  if (wanted.width != width_ || wanted.height != height_) return;
  const int cursor_row = cursor.Y >= 0 && cursor.Y < height_ ? cursor.Y : kNoRow;
  auto row_of = [&](int y) {
    return wanted.cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  };
  for (int y = 0; y < height_; ++y) {
    if (y == cursor_row || same_as_printed(row_of(y), y)) continue;
    print_row(row_of(y), y, false, out, glyphs);
  }
  if (cursor_row >= 0 && !same_as_printed(row_of(cursor_row), cursor_row)) {
    print_row(row_of(cursor_row), cursor_row, true, out, glyphs);
  }
}

void Teletype::end_line(std::string& out) {
  if (open_row_ == kNoRow) return;
  ansi::next_line(out);
  open_row_ = kNoRow;
}

}  // namespace platform::terminal
