// What the renderer (or the teletype output) needs to know of a terminal that may lack a feature it
// would otherwise use, as a terminfo description tells it; the description
// itself is read by the backend that has the files.
#pragma once

namespace platform::terminal {

struct TerminalCaps {
  // bce: an erase fills the cells in the background colour that is set;
  // without it they take the terminal's default colours.
  bool back_color_erase = true;
  // ech: erasing a count of cells from the cursor (CSI n X).
  bool erase_chars = true;
  // rep: repeating the last glyph a count of times (CSI n b).
  bool repeat_char = false;
  // colors: how many colours SGR can select; 16 and more take the bright
  // colours (SGR 90-97, 100-107), fewer draw them as their dark half.
  int colors = 16;
  // cup: the cursor can be sent to any cell. Without it the terminal is
  // written to as a teletype, in lines of plain text.
  bool cursor_address = true;
  // rev: reverse video, what marks the windows on a terminal that has no
  // colours.
  bool reverse_video = true;

  bool operator==(const TerminalCaps&) const = default;
};

// What a terminal with no description is taken to have: erases in the
// background colour, ECH, the 16 colours, cursor addressing, reverse video;
// no REP.
inline constexpr TerminalCaps kAssumedCaps{};

// TERM=dumb, also where the system has no description of it: a teletype
// with neither colours nor cursor moves.
inline constexpr TerminalCaps kDumbCaps{false, false, false, 0, false, false};

}  // namespace platform::terminal
