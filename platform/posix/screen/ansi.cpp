#include "platform/posix/screen/ansi.h"

#include <charconv>

namespace platform::posix::ansi {
namespace {

constexpr std::string_view kCsi = "\x1b[";

void append_number(std::string& out, int value) {
  char digits[12];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;
  out.append(digits, end);
}

// Windows colour numbers have blue in bit 0 and red in bit 2; ANSI the
// other way round.
int ansi_colour(int windows_colour) {
  return ((windows_colour & 1) << 2) | (windows_colour & 2) | ((windows_colour & 4) >> 2);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of a CSI sequence at pos (parameters, intermediates, final), or 0
// when the bytes there are not a complete one.
std::size_t csi_length(std::string_view s, std::size_t pos) {
  if (s.substr(pos, 2) != kCsi) return 0;
  std::size_t i = pos + 2;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x3F) ++i;
  if (i >= s.size() || s[i] < 0x40 || s[i] > 0x7E) return 0;
  return i + 1 - pos;
}

// "r;c" of a cursor position report.
bool parse_position(std::string_view params, int& row, int& col) {
  std::size_t semi = params.find(';');
  if (semi == std::string_view::npos || semi == 0) return false;
  auto r = std::from_chars(params.data(), params.data() + semi, row);
  auto c = std::from_chars(params.data() + semi + 1, params.data() + params.size(), col);
  return r.ec == std::errc{} && r.ptr == params.data() + semi && c.ec == std::errc{} &&
         c.ptr == params.data() + params.size() && row >= 1 && col >= 1;
}

// "?flags" of a kitty keyboard flags reply.
bool parse_kitty_flags(std::string_view params, unsigned& flags) {
  if (params.size() < 2 || params[0] != '?') return false;
  auto r = std::from_chars(params.data() + 1, params.data() + params.size(), flags);
  return r.ec == std::errc{} && r.ptr == params.data() + params.size();
}

// "kind;version;cartridge" of a DA2 reply, each field optional.
bool parse_secondary(std::string_view params, int (&fields)[3]) {
  const char* p = params.data();
  const char* end = p + params.size();
  for (int i = 0; i < 3 && p < end; ++i) {
    auto r = std::from_chars(p, end, fields[i]);
    if (r.ec != std::errc{} && r.ptr != p) return false;
    p = r.ptr;
    if (p < end && *p++ != ';') return false;
  }
  return p == end;
}

// Length of the XTVERSION answer at pos (DCS > | text ST), or 0 when the
// bytes there are not a complete one.
std::size_t version_length(std::string_view s, std::size_t pos) {
  if (s.substr(pos, 4) != "\x1bP>|") return 0;
  const std::size_t st = s.find("\x1b\\", pos + 4);
  return st == std::string_view::npos ? 0 : st + 2 - pos;
}

// Handles one CSI reply; true when it was one of ours and is to be cut out.
bool take_reply(std::string_view seq, QueryScan& scan) {
  std::string_view params = seq.substr(2, seq.size() - 3);
  char final_byte = seq.back();
  if (final_byte == 'c' && !params.empty() && params[0] == '?') {
    scan.done = true;  // DA1 reply
    return true;
  }
  if (final_byte == 'c' && !params.empty() && params[0] == '>' &&
      parse_secondary(params.substr(1), scan.secondary)) {
    scan.have_secondary = true;
    return true;
  }
  unsigned flags = 0;
  if (final_byte == 'u' && parse_kitty_flags(params, flags)) {
    scan.have_kitty_flags = true;
    scan.kitty_flags = flags;
    return true;
  }
  int row = 0;
  int col = 0;
  if (final_byte == 'R' && !params.empty() && is_digit(params[0]) &&
      parse_position(params, row, col)) {
    scan.have_position = true;
    scan.x = col - 1;
    scan.y = row - 1;
    return true;
  }
  return false;
}

}  // namespace

// SGR 0 - ECMA-48 8.3.117; DECTCEM set - VT510 ?25h; DECAWM set - VT510 ?7h;
// DECKPNM - VT510 ESC >
const std::string_view kExitReset = "\x1b[0m\x1b[?25h\x1b[?7h\x1b>";
// kitty keyboard protocol: pop one entry - CSI < u
const std::string_view kKittyPop = "\x1b[<u";

// CUP - ECMA-48 8.3.21
void cursor_position(std::string& out, int x, int y) {
  out.append(kCsi);
  append_number(out, y + 1);
  out.push_back(';');
  append_number(out, x + 1);
  out.push_back('H');
}

// SGR - ECMA-48 8.3.117. Attribute 7 (light grey on black, the console's
// start colours) becomes the terminal's own default colours so that a user's
// theme survives; every other attribute is spelled out in full after a reset.
void select_attribute(std::string& out, std::uint16_t attr) {
  out.append(kCsi);
  if ((attr & 0xFF) == 7) {
    out.append("0m");
    return;
  }
  int fg = (attr & 0x08 ? 90 : 30) + ansi_colour(attr & 0x07);
  int bg = (attr & 0x80 ? 100 : 40) + ansi_colour((attr >> 4) & 0x07);
  out.append("0;");
  append_number(out, fg);
  out.push_back(';');
  append_number(out, bg);
  out.push_back('m');
}

// ED 2 - ECMA-48 8.3.39
void erase_display(std::string& out) { out.append("\x1b[2J"); }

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

void scan_query_replies(std::string& bytes, QueryScan& scan) {
  std::size_t pos = 0;
  while ((pos = bytes.find('\x1b', pos)) != std::string::npos) {
    std::size_t len = csi_length(bytes, pos);
    if (const std::size_t version = version_length(bytes, pos); version != 0) {
      scan.have_version = true;
      scan.version = bytes.substr(pos + 4, version - 6);
      bytes.erase(pos, version);
    } else if (len != 0 && take_reply(std::string_view(bytes).substr(pos, len), scan)) {
      bytes.erase(pos, len);
    } else {
      ++pos;
    }
  }
}

}  // namespace platform::posix::ansi
