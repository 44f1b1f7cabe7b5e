// The output for a terminal that cannot place its cursor (its description
// has no cursor addressing: a teletype, a serial console, an editor's shell
// buffer under TERM=dumb): in place of the renderer, what changes on the
// screen is written as lines of plain text, in the order a reader follows
// it, with no escape sequence at all. Colours and places are lost; the
// texts stay.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/model/screen_model.h"
#include "platform/terminal/screen/glyph_bytes.h"
#include "platform/terminal/screen/renderer.h"
#include "platform/types.h"

namespace platform::terminal {

class Teletype {
 public:
  // The most bytes print can append for a grid of that many cells, so that
  // a buffer reserved once never grows.
  static std::size_t capacity(std::size_t cells);

  // Nothing printed yet, for a grid of width x height cells; allocates.
  void reset(int width, int height);

  // Appends to out the rows of wanted whose text (up to its last glyph that
  // is not a blank) is not the one last printed for that row: each other row as a
  // line of its own, top to bottom, then the cursor's row, left open so
  // that what is typed there next is written behind it. An open line that
  // the cursor's row only lengthens gets just the new characters; any other
  // change is a new line. A row turned blank is written as nothing. The
  // grid is the size given to reset.
  void print(GridView wanted, Coord cursor, std::string& out, const GlyphBytes& glyphs);

  // Ends the open line, if one is open (before text written past the
  // screen, at a stop and at exit).
  void end_line(std::string& out);
  bool line_open() const { return open_row_ != kNoRow; }

 private:
  // The columns of a row up to its text's end; 0 when blank.
  static int text_end(const Cell* row, int width);
  bool same_as_printed(const Cell* row, int y) const;
  void print_row(const Cell* row, int y, bool stays_open, std::string& out,
                 const GlyphBytes& glyphs);

  static constexpr int kNoRow = -1;

  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> printed_;  // what each row showed when last looked at
  int open_row_ = kNoRow;      // the row whose text ends the open line
};

}  // namespace platform::terminal
