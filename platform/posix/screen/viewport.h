// The part of the screen buffer that the terminal shows. The buffer never
// shrinks with the terminal, so a terminal smaller than the buffer shows a
// piece of it, as a console window smaller than its buffer does: the piece
// keeps its place while the cursor is in it and moves just far enough to
// take the cursor in when it is not. A new size of the terminal starts the
// piece afresh from the buffer's top-left.
#pragma once

#include "platform/types.h"

namespace platform::posix {

struct Viewport {
  int left = 0;  // 0-based buffer cell shown in the terminal's top-left
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const Viewport&) const = default;
};

// The view of a width x height terminal on a buffer of buffer_width x
// buffer_height cells, starting from the view shown before: no larger than
// the buffer, wholly inside it, and holding the cursor.
Viewport follow_cursor(const Viewport& before, int width, int height, int buffer_width,
                       int buffer_height, Coord cursor);

// The view of a terminal that has just taken a new size: as it would be at
// that size from the start, as much of the buffer as fits from its top-left,
// moved only as far as the cursor needs. An offset taken while the terminal
// was smaller is not kept, or growing back would leave the drawing shifted
// and cropped for the rest of the run.
Viewport resized_view(int width, int height, int buffer_width, int buffer_height, Coord cursor);

}  // namespace platform::posix
