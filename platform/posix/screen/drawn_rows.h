// Where the drawing on the terminal ends: what text written after it, and
// the shell's prompt after the program, must not land in.
#pragma once

#include "platform/terminal/screen/renderer.h"

namespace platform::posix {

// The row after the lowest one holding a cell that shows something: a
// glyph, or a blank in other than the default colours; -1 when none does.
int first_row_below(terminal::GridView shown);
// Whether row y holds such a cell.
bool row_shows_something(terminal::GridView shown, int y);

}  // namespace platform::posix
