// A terminal screen read back through libvterm, written as an SVG picture:
// one cell a fixed box, its background and its character in their colours,
// and the cursor as a bar under its cell.
#pragma once

#include <string>

#include "tests/e2e/vterm_screen.h"

namespace screen_svg {

// Cell box in pixels; the font size fits a monospace font into it.
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 18;
inline constexpr int kFontSize = 15;
inline constexpr int kBaseline = 14;  // from the top of the cell

// "#rrggbb" of a colour the terminal reported; the default colours are the
// console's start colours, light grey on black.
std::string rgb_of(const e2e::Colour& colour, bool foreground);

// The whole screen; title names the picture for readers that show no image.
std::string screen_svg(const e2e::VtermScreen& screen, const std::string& title);

}  // namespace screen_svg
