/*
 * Runs a libvterm terminal in memory: bytes given to feed() are parsed into its screen, and the
 * accessors read cells, text and the cursor back out. What the terminal answers arrives through
 * on_output and gathers in replies_ until take_replies() hands it over. The text accessors are all
 * built on cell(), so its bounds check and its blank for an empty cell hold for them too. Columns
 * and rows are 1-based here and 0-based in libvterm; cell() and cursor() convert.
 */
#include "tests/e2e/vterm_screen.h"

#include <vterm.h>

#include <cstdint>
#include <iomanip>

namespace e2e {
namespace {

// The lead byte carries the top bits and each further byte six more: 0x41C becomes 0xD0 0x9C.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

Colour to_colour(const VTermColor& c, bool is_fg) {
  // Tested first because a default colour in libvterm also carries an ordinary indexed or RGB
  // value.
  if (is_fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return {};
  if (VTERM_COLOR_IS_INDEXED(&c)) return Colour::indexed(c.indexed.idx);
  return {Colour::Kind::kRgb, (c.rgb.red << 16) | (c.rgb.green << 8) | c.rgb.blue};
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Colour& colour) {
  switch (colour.kind) {
    case Colour::Kind::kDefault: return out << "default";
    case Colour::Kind::kIndexed: return out << "index " << colour.value;
    case Colour::Kind::kRgb:
      return out << "rgb #" << std::hex << std::setw(6) << std::setfill('0') << colour.value
                 << std::dec;
  }
  return out;
}

// libvterm takes rows before columns. vt_ must stay declared before screen_, which is obtained
// from it.
VtermScreen::VtermScreen(int cols, int rows)
    : cols_(cols), rows_(rows), vt_(vterm_new(rows, cols)), screen_(vterm_obtain_screen(vt_)) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VtermScreen::on_output, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

// Frees the screen as well, since it belongs to the terminal.
VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::on_output(const char* bytes, std::size_t len, void* self) {
  static_cast<VtermScreen*>(self)->replies_.append(bytes, len);
}

void VtermScreen::feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

std::string VtermScreen::take_replies() {
  std::string out;
  out.swap(replies_);
  return out;
}

void VtermScreen::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  vterm_set_size(vt_, rows, cols);
}

void VtermScreen::reset() { vterm_screen_reset(screen_, 1); }

Cell VtermScreen::cell(int col, int row) const {
  Cell out;
  VTermScreenCell c{};
  // A position off the screen reads as a blank in the default colours, not as an error.
  if (col < 1 || col > cols_ || row < 1 || row > rows_ ||
      !vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c)) {
    out.text.assign(1, ' ');
    return out;
  }
  // A base character may be followed by combining ones; zero ends the list unless it is full.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
    append_utf8(out.text, c.chars[i]);
  }
  // assign, not = " ": GCC 12 warns of a false overlap in that at -O3.
  if (out.text.empty()) out.text.assign(1, ' ');
  out.fg = to_colour(c.fg, true);
  out.bg = to_colour(c.bg, false);
  out.bold = c.attrs.bold != 0;
  out.reverse = c.attrs.reverse != 0;
  return out;
}

std::string VtermScreen::text(int col, int row, int len) const {
  std::string out;
  for (int i = 0; i < len; ++i) out += cell(col + i, row).text;
  return out;
}

std::string VtermScreen::row_text(int row) const {
  std::string out = text(1, row, cols_);
  // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased.
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

std::string VtermScreen::screen_text() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) out += row_text(row) + '\n';
  return out;
}

CursorPos VtermScreen::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.col + 1, pos.row + 1};
}

}  // namespace e2e
