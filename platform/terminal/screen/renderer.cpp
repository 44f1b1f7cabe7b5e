#include "platform/terminal/screen/renderer.h"

#include <algorithm>
#include <limits>

#include "platform/model/glyphs.h"
#include "platform/terminal/screen/ansi.h"

namespace platform::terminal {
namespace {

// CUP with two 5-digit numbers, a full SGR, the longest glyph.
constexpr std::size_t kMostPerCell = 14 + 12 + GlyphBytes::kMostBytes;
// Hide and show, line wrap, an erase below with its move and reset, the
// final move and rendition.
constexpr std::size_t kMostFraming = 96;
// An update longer than this may reach the terminal in more than one read,
// and a terminal may then show the cursor where the drawing stands; a
// shorter one is taken in whole and the cursor is seen only where it ends.
constexpr std::size_t kOneReadBytes = 1024;
// Cells re-sent instead of a move are looked at up to this many.
constexpr int kMostResent = 8;
constexpr int kNever = std::numeric_limits<int>::max() / 4;
constexpr std::uint16_t kDefaultColours = 0x07;
// The colours SGR names, bright ones included.
constexpr int kAnsiColours = 16;
// The dark half alone; fewer than that is a terminal without colours.
constexpr int kDarkColours = 8;
// What a cell on a colour background is shown as there: reverse video, the
// console's own picture of it (black on light grey).
constexpr std::uint16_t kReverseVideo = 0x70;
constexpr std::uint16_t kBackground = 0xF0;

int digits(int n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

// Lengths of the sequences ansi.cpp writes.
int cup_cost(int x, int y) {
  return 3 + (y != 0 ? digits(y + 1) : 0) + (x != 0 ? 1 + digits(x + 1) : 0);
}
int counted_cost(int n) { return n == 1 ? 3 : 3 + digits(n); }

bool same_rendition(std::uint16_t a, std::uint16_t b) { return (a & 0xFF) == (b & 0xFF); }
bool is_blank(const Cell& c) { return glyph(c.ch, c.page) == U' '; }

// How the cursor gets from where the terminal has it to a cell: an
// absolute move, or a move to the cell's row (none, CUU or CUD keeping the
// column, CR LF to its first column) and then one along it.
struct Move {
  enum class Rows { kNone, kCounted, kNewlines };
  enum class Along { kNone, kForward, kBack, kBackspaces, kReturn };
  bool absolute = true;
  Rows rows = Rows::kNone;
  Along along = Along::kNone;
  int cost = 0;
};

class Painter {
 public:
  Painter(GridView shown, GridView wanted, TerminalState& term, std::string& out,
          const TerminalProfile& profile)
      : shown_(shown),
        wanted_(wanted),
        w_(wanted.width),
        term_(term),
        out_(out),
        caps_(profile.caps),
        glyphs_(*profile.glyphs) {}

  // Against what the terminal shows: from erased_from_ on, blanks in the
  // default colours after this update's erase.
  bool changed(std::size_t i) const {
    const Cell& want = wanted_.cells[i];
    return want.written && !(want == (i >= erased_from_ ? kErased : shown_.cells[i]));
  }
  const Cell& want(int x, int y) const { return wanted_.cells[index(x, y)]; }
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x);
  }
  // The first changed cell of row y at or after column from; -1 for none.
  int next_change(int y, int from) const;
  // Whether every changed cell of row y is in the rendition attr.
  bool all_in_rendition(int y, std::uint16_t attr) const;

  void erase_tail(std::size_t first_changed, bool whole_screen);
  // What sending the cells before end again would cost after an erase of
  // the whole screen; kNever when one of them was never written.
  int head_cost(std::size_t end) const;
  // Row y up to column end; then the drawing goes on at the cell then.
  void row(int y, int end, Coord then);
  void move_to(int x, int y);
  void set_attr(std::uint16_t attr);

 private:
  Move plan_move(const TerminalState& from, int x, int y) const;
  // The move on to then; nothing for a cursor left where the drawing ends.
  int then_cost(const TerminalState& from, Coord then) const {
    if (then.X == kCursorLeft.X && then.Y == kCursorLeft.Y) return 0;
    return plan_move(from, then.X, then.Y).cost;
  }
  int resend_cost(const TerminalState& from, int y, int from_x, int to) const;
  void resend(int y, int from, int to);
  int forward_cost(const TerminalState& from, int y, int from_x, int to) const;
  void forward(int y, int from, int to);
  void put_glyph(const Cell& c, int x, int y);
  void append_glyph(const Cell& c) {
    const GlyphBytes::Glyph& b = glyphs_.of(c);
    out_.append(b.bytes.data(), b.size);
  }
  void blank_run(int x, int last, bool to_row_end, int y, std::uint16_t attr, Coord then);
  void repeated_blanks(int x, int last, int y);
  // The terminal as a glyph in column x of the current row leaves it.
  TerminalState after_glyph_at(int x) const;
  // The attribute as the terminal can show it.
  std::uint16_t shown_attr(std::uint16_t attr) const;

  static constexpr Cell kErased{' ', Page::kCp866, true, 0x07};

  GridView shown_;
  GridView wanted_;
  std::size_t erased_from_ = std::numeric_limits<std::size_t>::max();
  int w_;
  TerminalState& term_;
  std::string& out_;
  const TerminalCaps& caps_;
  const GlyphBytes& glyphs_;
};

int Painter::next_change(int y, int from) const {
  for (int x = from; x < w_; ++x) {
    if (changed(index(x, y))) return x;
  }
  return -1;
}

bool Painter::all_in_rendition(int y, std::uint16_t attr) const {
  for (int x = 0; x < w_; ++x) {
    if (changed(index(x, y)) && !same_rendition(shown_attr(want(x, y).attr), attr)) return false;
  }
  return true;
}

// Cells between two columns the terminal already shows as wanted, sent
// again in the current rendition: shorter than a move over one or two.
// Every cell left of the next change on the row is either unchanged or
// already drawn by this update.
int Painter::resend_cost(const TerminalState& from, int y, int from_x, int to) const {
  if (to - from_x > kMostResent || !from.attr_known) return kNever;
  int cost = 0;
  for (int x = from_x; x < to; ++x) {
    const Cell& c = want(x, y);
    if (!c.written || !same_rendition(shown_attr(c.attr), from.attr)) return kNever;
    cost += glyphs_.of(c).size;
  }
  return cost;
}

void Painter::resend(int y, int from, int to) {
  for (int x = from; x < to; ++x) append_glyph(want(x, y));
}

int Painter::forward_cost(const TerminalState& from, int y, int from_x, int to) const {
  if (from_x == to) return 0;
  return std::min(counted_cost(to - from_x), resend_cost(from, y, from_x, to));
}

void Painter::forward(int y, int from, int to) {
  if (from == to) return;
  if (resend_cost(term_, y, from, to) <= counted_cost(to - from)) {
    resend(y, from, to);
  } else {
    ansi::cursor_forward(out_, to - from);
  }
}

// The shortest of an absolute CUP and the moves to the row (none, CUU or
// CUD, CR LF) followed by one along it (CUF or the cells re-sent, CUB or
// BS, CR and then forward). Ties go to the first found.
Move Painter::plan_move(const TerminalState& from, int x, int y) const {
  Move best;
  best.cost = cup_cost(x, y);
  if (from.cursor_known && from.x == x && from.y == y) return Move{false, {}, {}, 0};
  if (!from.row_known()) return best;
  auto consider = [&](Move::Rows rows, int rows_cost, bool column_known, int column) {
    auto take = [&](Move::Along along, int cost) {
      if (rows_cost + cost < best.cost) best = Move{false, rows, along, rows_cost + cost};
    };
    if (column_known && column == x) take(Move::Along::kNone, 0);
    if (column_known && x > column) take(Move::Along::kForward, forward_cost(from, y, column, x));
    if (column_known && x < column) {
      take(Move::Along::kBack, counted_cost(column - x));
      take(Move::Along::kBackspaces, column - x);
    }
    take(Move::Along::kReturn, 1 + forward_cost(from, y, 0, x));
  };
  const int dy = y - from.y;
  if (dy == 0) consider(Move::Rows::kNone, 0, from.cursor_known, from.x);
  if (dy > 0) consider(Move::Rows::kNewlines, 2 * dy, true, 0);
  if (dy != 0)
    consider(Move::Rows::kCounted, counted_cost(dy > 0 ? dy : -dy), from.cursor_known, from.x);
  return best;
}

void Painter::move_to(int x, int y) {
  const Move m = plan_move(term_, x, y);
  if (m.cost == 0 && !m.absolute) return;
  if (m.absolute) {
    ansi::cursor_position(out_, x, y);
  } else {
    const int dy = y - term_.y;
    int column = term_.x;
    if (m.rows == Move::Rows::kCounted && dy > 0) ansi::cursor_down(out_, dy);
    if (m.rows == Move::Rows::kCounted && dy < 0) ansi::cursor_up(out_, -dy);
    if (m.rows == Move::Rows::kNewlines) {
      for (int i = 0; i < dy; ++i) ansi::next_line(out_);
      column = 0;
    }
    switch (m.along) {
      case Move::Along::kNone: break;
      case Move::Along::kForward: forward(y, column, x); break;
      case Move::Along::kBack: ansi::cursor_back(out_, column - x); break;
      case Move::Along::kBackspaces:
        for (int i = x; i < column; ++i) ansi::backspace(out_);
        break;
      case Move::Along::kReturn:
        ansi::carriage_return(out_);
        forward(y, 0, x);
        break;
    }
  }
  term_.cursor_known = true;
  term_.row_only = false;
  term_.x = x;
  term_.y = y;
}

// Fewer than 16 colours: SGR 90-97 and 100-107 are not there. Fewer than 8:
// no colour at all; a background other than black (the windows) is reverse
// video where the terminal has it, everything else its default rendition.
std::uint16_t Painter::shown_attr(std::uint16_t attr) const {
  constexpr std::uint16_t kIntensity = 0x88;
  if (caps_.colors < kDarkColours) {
    const bool marked = caps_.reverse_video && (attr & kBackground) != 0;
    return marked ? kReverseVideo : kDefaultColours;
  }
  return caps_.colors < kAnsiColours ? static_cast<std::uint16_t>(attr & ~kIntensity) : attr;
}

void Painter::set_attr(std::uint16_t wanted) {
  const std::uint16_t attr = shown_attr(wanted);
  if (term_.attr_known && same_rendition(term_.attr, attr)) return;
  if (caps_.colors < kDarkColours) {
    ansi::select_reverse(out_, attr == kReverseVideo);
  } else {
    ansi::select_attribute(out_, term_.attr_known ? &term_.attr : nullptr, attr);
  }
  term_.attr_known = true;
  term_.attr = attr;
}

TerminalState Painter::after_glyph_at(int x) const {
  TerminalState after = term_;
  if (x + 1 < w_) {
    after.x = x + 1;
  } else {
    after.cursor_known = false;
    after.row_only = true;
  }
  return after;
}

void Painter::put_glyph(const Cell& c, int x, int y) {
  move_to(x, y);
  set_attr(c.attr);
  // With line wrap on, a glyph in the last column would leave a wrap
  // pending that the next glyph acts on; it stays off for the session.
  if (x + 1 == w_ && !term_.autowrap_off) {
    ansi::autowrap_off(out_);
    term_.autowrap_off = true;
  }
  append_glyph(c);
  term_ = after_glyph_at(x);
}

// Changed blanks from x to last, all in one rendition: spaces, one space
// repeated (REP), or an erase (ECH, or EL when the blanks reach the row's
// end) in that rendition, which leaves the cells in its background only on
// a terminal with back colour erase, and the terminal's default colours
// everywhere. An erase leaves the cursor at x, spaces and REP after the
// run: each is counted with the move from there to the cell the drawing
// goes on at.
void Painter::blank_run(int x, int last, bool to_row_end, int y, std::uint16_t attr, Coord then) {
  const int n = last - x + 1;
  move_to(x, y);
  set_attr(attr);
  const int wrap = last + 1 == w_ && !term_.autowrap_off ? 5 : 0;
  const int after_run = then_cost(after_glyph_at(last), then);
  const int after_erase = then_cost(term_, then);
  const int spaces = n + wrap + after_run;
  const bool erases = caps_.back_color_erase || same_rendition(shown_attr(attr), kDefaultColours);
  // Only where no erase may be used, so that a terminal with back colour
  // erase gets the bytes it always got.
  const int repeat =
      !erases && caps_.repeat_char && n > 1 ? 1 + counted_cost(n - 1) + wrap + after_run : kNever;
  int erase = kNever;
  if (erases && to_row_end) erase = 3 + after_erase;
  if (erases && !to_row_end && caps_.erase_chars) erase = counted_cost(n) + after_erase;
  if (spaces <= repeat && spaces <= erase) {
    for (int i = x; i <= last; ++i) put_glyph(want(i, y), i, y);
  } else if (repeat <= erase) {
    repeated_blanks(x, last, y);
  } else if (to_row_end) {
    ansi::erase_line_right(out_);
  } else {
    ansi::erase_characters(out_, n);
  }
}

// The first blank as a glyph, the rest as its repetition; the cursor ends
// as after that many glyphs.
void Painter::repeated_blanks(int x, int last, int y) {
  put_glyph(want(x, y), x, y);
  if (last + 1 == w_ && !term_.autowrap_off) {
    ansi::autowrap_off(out_);
    term_.autowrap_off = true;
  }
  ansi::repeat_last(out_, last - x);
  term_ = after_glyph_at(last);
}

// Row y up to column end: glyphs one by one, each stretch of blanks in one
// rendition as a run.
void Painter::row(int y, int end, Coord then) {
  int x = 0;
  while (x < end) {
    if (!changed(index(x, y))) {
      ++x;
      continue;
    }
    const Cell& c = want(x, y);
    if (!is_blank(c)) {
      put_glyph(c, x, y);
      ++x;
      continue;
    }
    int last = x;
    int e = x;
    for (; e < end; ++e) {
      const Cell& b = want(e, y);
      if (!b.written || !is_blank(b) || !same_rendition(b.attr, c.attr)) break;
      if (changed(index(e, y))) last = e;
    }
    const int next = last + 1 < end ? next_change(y, last + 1) : -1;
    const Coord after = next >= 0 && next < end
                            ? Coord{static_cast<std::int16_t>(next), static_cast<std::int16_t>(y)}
                            : then;
    blank_run(x, last, e == w_ && end == w_, y, c.attr, after);
    x = last + 1;
  }
}

// The screen from first_changed to its end is blank in the default colours:
// one erase, from the cursor or of the whole screen; what it erased then
// counts as shown.
void Painter::erase_tail(std::size_t first_changed, bool whole_screen) {
  if (!whole_screen) {
    move_to(static_cast<int>(first_changed % w_), static_cast<int>(first_changed / w_));
  }
  set_attr(kDefaultColours);
  if (whole_screen) {
    ansi::erase_display(out_);
  } else {
    ansi::erase_below(out_);
  }
  erased_from_ = whole_screen ? 0 : first_changed;
}

int Painter::head_cost(std::size_t end) const {
  int cost = 0;
  for (std::size_t i = 0; i < end; ++i) {
    const Cell& c = wanted_.cells[i];
    if (!c.written) return kNever;
    if (!changed(i) && !(c == kErased)) cost += glyphs_.of(c).size;
  }
  return cost;
}

struct Tail {
  std::size_t start = 0;          // first cell of the blank tail
  std::size_t first_changed = 0;  // first changed cell in it
  std::size_t changes = 0;
};

bool blank_default(const Cell& c) {
  return c.written && is_blank(c) && same_rendition(c.attr, kDefaultColours);
}

// The cells at the end of the screen that are written blanks in the default
// colours, and how many of them change.
Tail blank_tail(const Painter& p, GridView wanted) {
  Tail t;
  t.start = wanted.cells.size();
  while (t.start > 0 && blank_default(wanted.cells[t.start - 1])) {
    --t.start;
    if (p.changed(t.start)) {
      ++t.changes;
      t.first_changed = t.start;
    }
  }
  return t;
}

// Changed cells that are blanks in the default colours, in the rows looked at.
std::size_t blank_changes(const Painter& p, GridView wanted, std::span<const std::uint8_t> rows) {
  std::size_t n = 0;
  for (int y = 0; y < wanted.height; ++y) {
    if (!rows.empty() && rows[static_cast<std::size_t>(y)] == 0) continue;
    for (int x = 0; x < wanted.width; ++x) {
      const std::size_t i = p.index(x, y);
      n += p.changed(i) && blank_default(wanted.cells[i]);
    }
  }
  return n;
}

// Rows with changes in the order they are drawn: first those whose
// changes all take the rendition the terminal is in when they start, so
// that it is left once, then the others top to bottom, the cursor's row
// last, so that the update ends near the cursor and the rendition it
// leaves is the one the next echo there will want.
class RowOrder {
 public:
  RowOrder(const Painter& p, int height, int cursor_row, std::span<const std::uint8_t> rows,
           const TerminalState& term)
      : p_(p),
        height_(height),
        cursor_row_(cursor_row),
        rows_(rows),
        attr_known_(term.attr_known),
        attr_(term.attr) {}

  // The next row to draw, or -1 when all are drawn.
  int next() {
    for (; pass_ < kPasses; ++pass_, y_ = 0) {
      while (y_ < height_) {
        const int y = y_++;
        if (in_pass(y)) return y;
      }
    }
    return -1;
  }

 private:
  static constexpr int kKeptPass = 0;
  static constexpr int kCursorPass = 2;
  static constexpr int kPasses = 3;

  bool in_pass(int y) const {
    if (!rows_.empty() && rows_[static_cast<std::size_t>(y)] == 0) return false;
    if ((y == cursor_row_) != (pass_ == kCursorPass) || p_.next_change(y, 0) < 0) return false;
    if (pass_ == kCursorPass) return true;
    return (attr_known_ && p_.all_in_rendition(y, attr_)) == (pass_ == kKeptPass);
  }

  const Painter& p_;
  int height_;
  int cursor_row_;
  std::span<const std::uint8_t> rows_;
  bool attr_known_;
  std::uint16_t attr_;
  int pass_ = 0;
  int y_ = 0;
};

}  // namespace

std::size_t render_capacity(std::size_t cells) { return cells * kMostPerCell + kMostFraming; }

void render(GridView shown, GridView wanted, Coord cursor, TerminalState& term, std::string& out,
            std::span<const std::uint8_t> rows, const TerminalProfile& profile) {
  const std::size_t start = out.size();
  Painter p(shown, wanted, term, out, profile);
  // An erase of the rest of the screen pays when at least a row's worth of
  // cells there turns blank; below that, erases within rows are cheaper to
  // find. The whole screen is erased (ED 2, no move) instead when sending
  // again what it also erases costs less than the move to the tail.
  if (blank_changes(p, wanted, rows) >= static_cast<std::size_t>(wanted.width)) {
    const Tail tail = blank_tail(p, wanted);
    if (tail.changes >= static_cast<std::size_t>(wanted.width)) {
      const int x = static_cast<int>(tail.first_changed % wanted.width);
      const int y = static_cast<int>(tail.first_changed / wanted.width);
      const bool whole = 4 + p.head_cost(tail.start) <= cup_cost(x, y) + 3;
      p.erase_tail(tail.first_changed, whole);
      // What the whole screen's erase took from rows not marked comes back.
      if (whole) rows = {};
    }
  }
  RowOrder order(p, wanted.height, cursor.Y, rows, term);
  for (int y = order.next(); y >= 0;) {
    const int after = order.next();
    const Coord then = after >= 0 ? Coord{static_cast<std::int16_t>(p.next_change(after, 0)),
                                          static_cast<std::int16_t>(after)}
                                  : cursor;
    p.row(y, wanted.width, then);
    y = after;
  }
  if (cursor.X != kCursorLeft.X || cursor.Y != kCursorLeft.Y) {
    p.move_to(cursor.X, cursor.Y);
    const Cell& at_cursor = p.want(cursor.X, cursor.Y);
    if (out.size() > start && at_cursor.written) p.set_attr(at_cursor.attr);
  }
  if (out.size() - start > kOneReadBytes) {
    std::string hide;
    ansi::hide_cursor(hide);
    out.insert(start, hide);
    ansi::show_cursor(out);
  }
}

}  // namespace platform::terminal
