#include "platform/posix/screen/viewport.h"

#include <algorithm>

namespace platform::posix {
namespace {

// The start of a span of `size` cells out of `total` that keeps `start`
// where it can and holds `at`.
int follow(int start, int size, int total, int at) {
  if (at < start) start = at;
  if (at >= start + size) start = at - size + 1;
  return std::clamp(start, 0, total - size);
}

}  // namespace

Viewport follow_cursor(const Viewport& before, int width, int height, int buffer_width,
                       int buffer_height, Coord cursor) {
  Viewport view;
  view.width = std::clamp(width, 1, std::max(buffer_width, 1));
  view.height = std::clamp(height, 1, std::max(buffer_height, 1));
  view.left = follow(before.left, view.width, buffer_width, cursor.X);
  view.top = follow(before.top, view.height, buffer_height, cursor.Y);
  return view;
}

Viewport resized_view(int width, int height, int buffer_width, int buffer_height, Coord cursor) {
  return follow_cursor(Viewport{}, width, height, buffer_width, buffer_height, cursor);
}

}  // namespace platform::posix
