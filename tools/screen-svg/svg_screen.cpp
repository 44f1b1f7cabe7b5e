// Writes a libvterm screen as SVG: the background runs as rectangles, the
// text runs in their colours, the cursor as a bar.
#include "tools/screen-svg/svg_screen.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace screen_svg {
namespace {

using e2e::Cell;
using e2e::Colour;
using e2e::VtermScreen;

// The VGA text-mode palette, in the terminal's ANSI order (1 red, 4 blue):
// the colours the drill was drawn for.
constexpr const char* kPalette[16] = {
    "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
    "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff",
};
constexpr int kDefaultForeground = 7;
constexpr int kDefaultBackground = 0;
constexpr int kCursorHeight = 2;

std::string hex_rgb(int value) {
  char out[8];
  std::snprintf(out, sizeof out, "#%06x", value & 0xFFFFFF);
  return out;
}

// What a cell shows once reverse video is applied.
struct Look {
  std::string fg;
  std::string bg;
  bool bold;
};

Look look_of(const Cell& cell) {
  Look look{rgb_of(cell.fg, true), rgb_of(cell.bg, false), cell.bold};
  if (cell.reverse) std::swap(look.fg, look.bg);
  return look;
}

void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
}

std::string number(int v) { return std::to_string(v); }

struct Box {
  int col, row, cols, rows;  // 1-based cell, size in cells
  std::string fill;
};

// Runs of cells with the same background that is not the picture's own; a
// run below one of the same columns and colour joins it, so that a window
// is one rectangle and no seam shows between its rows.
std::vector<Box> background_boxes(const VtermScreen& s) {
  const std::string base = kPalette[kDefaultBackground];
  std::vector<Box> boxes;
  for (int row = 1; row <= s.rows(); ++row) {
    for (int col = 1; col <= s.cols();) {
      const std::string bg = look_of(s.cell(col, row)).bg;
      int end = col + 1;
      while (end <= s.cols() && look_of(s.cell(end, row)).bg == bg) ++end;
      if (bg != base) {
        auto above = std::find_if(boxes.begin(), boxes.end(), [&](const Box& b) {
          return b.col == col && b.cols == end - col && b.row + b.rows == row && b.fill == bg;
        });
        if (above != boxes.end()) {
          ++above->rows;
        } else {
          boxes.push_back({col, row, end - col, 1, bg});
        }
      }
      col = end;
    }
  }
  return boxes;
}

void append_box(std::string& out, const Box& b) {
  out += "<rect x=\"" + number((b.col - 1) * kCellWidth) + "\" y=\"" +
         number((b.row - 1) * kCellHeight) + "\" width=\"" + number(b.cols * kCellWidth) +
         "\" height=\"" + number(b.rows * kCellHeight) + "\" fill=\"" + b.fill + "\"/>\n";
}

// One text element per run of cells in the same colour, from its first to
// its last character that is no blank; textLength holds it to the cells
// whatever the font's own advance.
void append_texts(std::string& out, const VtermScreen& s, int row) {
  for (int col = 1; col <= s.cols();) {
    const Look look = look_of(s.cell(col, row));
    int end = col;
    int last_ink = 0;
    while (end <= s.cols()) {
      const Cell cell = s.cell(end, row);
      const Look here = look_of(cell);
      if (here.fg != look.fg || here.bold != look.bold) break;
      if (cell.text != " ") last_ink = end;
      ++end;
    }
    int first_ink = col;
    while (first_ink <= last_ink && s.cell(first_ink, row).text == " ") ++first_ink;
    if (last_ink != 0) {
      out += "<text x=\"" + number((first_ink - 1) * kCellWidth) + "\" y=\"" +
             number((row - 1) * kCellHeight + kBaseline) + "\" textLength=\"" +
             number((last_ink - first_ink + 1) * kCellWidth) + "\" fill=\"" + look.fg + '"' +
             (look.bold ? " font-weight=\"bold\"" : "") + ">";
      append_escaped(out, s.text(first_ink, row, last_ink - first_ink + 1));
      out += "</text>\n";
    }
    col = end;
  }
}

void append_cursor(std::string& out, const VtermScreen& s) {
  const e2e::CursorPos at = s.cursor();
  if (at.col < 1 || at.col > s.cols() || at.row < 1 || at.row > s.rows()) return;
  out += "<rect x=\"" + number((at.col - 1) * kCellWidth) + "\" y=\"" +
         number(at.row * kCellHeight - kCursorHeight) + "\" width=\"" + number(kCellWidth) +
         "\" height=\"" + number(kCursorHeight) + "\" fill=\"" +
         look_of(s.cell(at.col, at.row)).fg + "\"/>\n";
}

}  // namespace

std::string rgb_of(const Colour& colour, bool foreground) {
  switch (colour.kind) {
    case Colour::Kind::kDefault:
      return kPalette[foreground ? kDefaultForeground : kDefaultBackground];
    case Colour::Kind::kIndexed:
      if (colour.value >= 0 && colour.value < 16) return kPalette[colour.value];
      break;
    case Colour::Kind::kRgb: return hex_rgb(colour.value);
  }
  // The drill sends only the sixteen basic colours; an index of the
  // 256-colour set is drawn in the default colour rather than guessed at.
  return kPalette[foreground ? kDefaultForeground : kDefaultBackground];
}

std::string screen_svg(const VtermScreen& s, const std::string& title) {
  const int width = s.cols() * kCellWidth;
  const int height = s.rows() * kCellHeight;
  std::string out =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" +
      number(height) + "\" viewBox=\"0 0 " + number(width) + ' ' + number(height) +
      "\" font-family=\"DejaVu Sans Mono, Consolas, Menlo, monospace\" font-size=\"" +
      number(kFontSize) + "\" shape-rendering=\"crispEdges\" xml:space=\"preserve\">\n<title>";
  append_escaped(out, title);
  out += "</title>\n<rect width=\"" + number(width) + "\" height=\"" + number(height) +
         "\" fill=\"" + kPalette[kDefaultBackground] + "\"/>\n";
  for (const Box& box : background_boxes(s)) append_box(out, box);
  for (int row = 1; row <= s.rows(); ++row) append_texts(out, s, row);
  append_cursor(out, s);
  out += "</svg>\n";
  return out;
}

}  // namespace screen_svg
