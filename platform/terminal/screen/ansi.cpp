#include "platform/terminal/screen/ansi.h"

#include <charconv>

namespace platform::terminal::ansi {
namespace {

constexpr std::string_view kCsi = "\x1b[";
// Attribute 7 (light grey on black, the console's start colours) is drawn
// in the terminal's own default colours, so that a user's theme survives.
constexpr std::uint16_t kDefaultColours = 0x07;

void append_number(std::string& out, int value) {
  char digits[12];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;
  out.append(digits, end);
}

// CSI [n] final, with n left out when it is the default 1.
void counted(std::string& out, int count, char final_byte) {
  out.append(kCsi);
  if (count != 1) append_number(out, count);
  out.push_back(final_byte);
}

// Windows colour numbers have blue in bit 0 and red in bit 2; ANSI the
// other way round.
int ansi_colour(int windows_colour) {
  return ((windows_colour & 1) << 2) | (windows_colour & 2) | ((windows_colour & 4) >> 2);
}

bool is_default(std::uint16_t attr) { return (attr & 0xFF) == kDefaultColours; }
int foreground(std::uint16_t attr) { return (attr & 0x08 ? 90 : 30) + ansi_colour(attr & 0x07); }
int background(std::uint16_t attr) {
  return (attr & 0x80 ? 100 : 40) + ansi_colour((attr >> 4) & 0x07);
}

void sgr(std::string& out, std::initializer_list<int> params) {
  out.append(kCsi);
  bool first = true;
  for (int p : params) {
    if (p < 0) continue;
    if (!first) out.push_back(';');
    append_number(out, p);
    first = false;
  }
  out.push_back('m');
}

}  // namespace

// SGR 0 - ECMA-48 8.3.117; DECTCEM set - VT510 ?25h; DECAWM set - VT510 ?7h;
// DECKPNM - VT510 ESC >
const std::string_view kExitReset = "\x1b[0m\x1b[?25h\x1b[?7h\x1b>";
// kitty keyboard protocol: pop one entry - CSI < u
const std::string_view kKittyPop = "\x1b[<u";

// CUP - ECMA-48 8.3.21: row and column default to 1.
void cursor_position(std::string& out, int x, int y) {
  out.append(kCsi);
  if (y != 0) append_number(out, y + 1);
  if (x != 0) {
    out.push_back(';');
    append_number(out, x + 1);
  }
  out.push_back('H');
}

// CUF - ECMA-48 8.3.20
void cursor_forward(std::string& out, int count) { counted(out, count, 'C'); }
// CUB - ECMA-48 8.3.18
void cursor_back(std::string& out, int count) { counted(out, count, 'D'); }
// CUU - ECMA-48 8.3.22
void cursor_up(std::string& out, int count) { counted(out, count, 'A'); }
// CUD - ECMA-48 8.3.19
void cursor_down(std::string& out, int count) { counted(out, count, 'B'); }

// CR, LF, BS - ECMA-48 8.2
void carriage_return(std::string& out) { out.push_back('\r'); }
void next_line(std::string& out) { out.append("\r\n"); }
void backspace(std::string& out) { out.push_back('\b'); }

// SGR - ECMA-48 8.3.117. Leaving the default colours needs both colours
// spelled out (the terminal's defaults are not the palette's 7 and 0);
// between two other attributes only the colour that changes is sent; SGR
// without parameters is the reset.
void select_attribute(std::string& out, const std::uint16_t* from, std::uint16_t to) {
  if (is_default(to)) {
    out.append("\x1b[m");
    return;
  }
  if (from == nullptr) {
    sgr(out, {0, foreground(to), background(to)});
  } else if (is_default(*from)) {
    sgr(out, {foreground(to), background(to)});
  } else {
    const int fg = foreground(to);
    const int bg = background(to);
    sgr(out, {fg == foreground(*from) ? -1 : fg, bg == background(*from) ? -1 : bg});
  }
}

// SGR 0 and 7 - ECMA-48 8.3.117: the reset first, so that nothing else of
// the rendition is assumed.
void select_reverse(std::string& out, bool reverse) {
  out.append(reverse ? "\x1b[0;7m" : "\x1b[m");
}

// ED 2 - ECMA-48 8.3.39
void erase_display(std::string& out) { out.append("\x1b[2J"); }
// ED 0 - ECMA-48 8.3.39
void erase_below(std::string& out) { out.append("\x1b[J"); }
// EL 0 - ECMA-48 8.3.41
void erase_line_right(std::string& out) { out.append("\x1b[K"); }
// ECH - ECMA-48 8.3.38
void erase_characters(std::string& out, int count) { counted(out, count, 'X'); }

// REP - ECMA-48 8.3.103
void repeat_last(std::string& out, int count) { counted(out, count, 'b'); }

// DECTCEM reset - VT510 CSI ?25l
void hide_cursor(std::string& out) { out.append("\x1b[?25l"); }
// DECTCEM set - VT510 CSI ?25h
void show_cursor(std::string& out) { out.append("\x1b[?25h"); }
// DECAWM reset - VT510 CSI ?7l
void autowrap_off(std::string& out) { out.append("\x1b[?7l"); }
// DECAWM set - VT510 CSI ?7h
void autowrap_on(std::string& out) { out.append("\x1b[?7h"); }

// kitty keyboard protocol flags query - CSI ? u; CPR request (DSR 6) -
// ECMA-48 8.3.35; XTVERSION - xterm CSI > 0 q; DA2 request - VT510 CSI > c;
// DA1 request - ECMA-48 8.3.24; DECKPAM - VT510 ESC =
void start_queries(std::string& out) { out.append("\x1b[?u\x1b[6n\x1b[>0q\x1b[>c\x1b[c\x1b="); }

// DECKPAM - VT510 ESC =
void application_keypad(std::string& out) { out.append("\x1b="); }

// XTMODKEYS - xterm CSI > 4 ; 2 m
void modify_other_keys_on(std::string& out) { out.append("\x1b[>4;2m"); }
// XTMODKEYS without a value - xterm CSI > 4 m
const std::string_view kModifyOtherKeysReset = "\x1b[>4m";

// kitty keyboard protocol: push flags - CSI > flags u
void kitty_push(std::string& out, unsigned flags) {
  out.append(kCsi);
  out.push_back('>');
  append_number(out, static_cast<int>(flags));
  out.push_back('u');
}

}  // namespace platform::terminal::ansi
