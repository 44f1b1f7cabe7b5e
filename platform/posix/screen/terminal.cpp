#include "platform/posix/screen/terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <new>

#include "platform/posix/screen/drawn_rows.h"
#include "platform/posix/screen/locale_glyphs.h"
#include "platform/posix/screen/way_out.h"
#include "platform/posix/system/wake_pipe.h"
#include "platform/posix/system/write_all.h"
#include "platform/posix/terminfo/terminfo.h"
#include "platform/terminal/screen/ansi.h"

namespace platform::posix {
namespace {

constexpr int kIn = 0;
constexpr int kOut = 1;
constexpr int kDefaultWidth = 80;
constexpr int kDefaultHeight = 25;
// The start-up queries, the keyboard protocol's push, the switches taken
// again after a stop and the erase after a resize.
constexpr std::size_t kMostPending = 96;

// All of the terminal that a signal handler reads or writes, besides the
// wake pipe it writes to: the resize, stop and continue handlers only set
// their flag, and the fatal signals' way out (terminal_emergency_restore)
// reads the rest. Nothing else of the terminal is touched on a signal path.
struct SignalShared {
  std::atomic<bool> terminal_changed{false};  // to put back; cleared by the one restore
  std::atomic<bool> resized{false};
  std::atomic<bool> screen_changed{false};  // escape sequences went to standard output
  std::atomic<bool> kitty_pushed{false};
  std::atomic<bool> modify_other_keys{false};
  struct termios found_modes {};  // written once, before have_found_modes is set
  std::atomic<bool> have_found_modes{false};
  // Job control: a stop asked from outside and the continue after any stop.
  std::atomic<bool> stop_asked{false};
  std::atomic<bool> continued{false};
};
SignalShared g_signal;

// Each records and ends the wait for keys; the present that follows acts on it.
void on_resize(int) {
  g_signal.resized.store(true);
  wake_pipe_signal();
}
void on_stop(int) {
  g_signal.stop_asked.store(true);
  wake_pipe_signal();
}
void on_continue(int) {
  g_signal.continued.store(true);
  wake_pipe_signal();
}

// SIGTSTP and SIGCONT only record; every flush looks at them. A SIGTSTP the
// program was started to ignore stays ignored. A read the terminal stopped
// for being in the background is not taken up again after the continue
// (it would wait for a whole line in the shell's modes): it ends, and the
// loop takes the terminal back first.
void install_job_control() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_continue;
  sigaction(SIGCONT, &sa, nullptr);
  struct sigaction found {};
  sigaction(SIGTSTP, nullptr, &found);
  if (found.sa_handler == SIG_IGN) return;
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = on_stop;
  sigaction(SIGTSTP, &sa, nullptr);
}

// Stops the process as SIGTSTP does by default and returns once it is
// continued; at once when the stop is not taken (a process group with no
// shell to continue it).
void stop_self() {
  struct sigaction dfl {};
  struct sigaction mine {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &mine);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &mine, nullptr);
}

// Checked before every change of the modes rather than left to SIGTTOU,
// which a parent may have set to be ignored. A terminal that is not this
// session's controlling terminal (a start under setsid) has no foreground
// to be in: nothing stops a read or a change of its modes.
bool in_foreground() {
  const pid_t owner = tcgetpgrp(kIn);
  if (owner < 0) return errno == ENOTTY;
  return owner == getpgrp();
}

// The bytes typed before the key mode went through the terminal's line
// handling, which has made each Enter a line feed.
std::size_t typed_in_line_mode() {
  struct termios now {};
  int waiting = 0;
  if (tcgetattr(kIn, &now) != 0) return 0;
  const bool cr_to_nl = (now.c_iflag & ICRNL) != 0 && (now.c_iflag & IGNCR) == 0;
  if (!cr_to_nl || ioctl(kIn, FIONREAD, &waiting) != 0 || waiting <= 0) return 0;
  return static_cast<std::size_t>(waiting);
}

// The console's coordinates are 16-bit: a terminal larger than that (a
// size field goes up to 65535) shows the part of it the model can hold.
constexpr int kMostCells = 0x7FFF;

void terminal_size(int& width, int& height) {
  struct winsize ws {};
  if (ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    width = std::min<int>(ws.ws_col, kMostCells);
    height = std::min<int>(ws.ws_row, kMostCells);
  } else {
    width = kDefaultWidth;
    height = kDefaultHeight;
  }
}

// What an erased terminal shows in every cell.
constexpr Cell kErased{' ', Page::kCp866, true, 7};

// Every control character becomes a plain byte except the terminal's own
// interrupt, quit and suspend characters (Ctrl+C, Ctrl+\ and Ctrl+Z unless
// the user has set them otherwise), which do what they do for every other
// program; Ctrl+S, Ctrl+Q, Ctrl+Y (the delayed suspend of the BSDs), Ctrl+V
// and Ctrl+O reach the key decoder.
struct termios key_modes(const struct termios& found) {
  struct termios keys = found;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  keys.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR | ISTRIP));
#ifdef VDSUSP
  keys.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  keys.c_cc[VMIN] = 0;
  keys.c_cc[VTIME] = 0;
  return keys;
}

// A key record carries its character in code page 866, the terminal's
// settings a byte of the locale's set: the two agree on ASCII alone.
constexpr unsigned kFirstNonAscii = 0x80;

// Async-signal-safe, and given up on a terminal that reads nothing.
void write_raw(std::string_view bytes) { write_bounded(kOut, bytes); }

}  // namespace

int signal_of_typed(std::uint8_t ch) noexcept {
  if (!g_signal.have_found_modes.load() || (g_signal.found_modes.c_lflag & ISIG) == 0) return 0;
  static constexpr struct {
    int slot;
    int signo;
  } kSignalCharacters[] = {{VINTR, SIGINT}, {VQUIT, SIGQUIT}, {VSUSP, SIGTSTP}};
  for (const auto& sc : kSignalCharacters) {
    const cc_t set = g_signal.found_modes.c_cc[sc.slot];
    if (set != _POSIX_VDISABLE && set < kFirstNonAscii && set == ch) return sc.signo;
  }
  return 0;
}

void terminal_emergency_restore() noexcept {
  if (!g_signal.terminal_changed.exchange(false)) return;
  write_raw(published_leave());
  if (g_signal.screen_changed.load()) {
    if (g_signal.kitty_pushed.load()) write_raw(terminal::ansi::kKittyPop);
    if (g_signal.modify_other_keys.load()) write_raw(terminal::ansi::kModifyOtherKeysReset);
    write_raw(terminal::ansi::kExitReset);
  }
  // Still without echo: what the terminal owes would otherwise be echoed
  // and read by the shell.
  take_owed_answers(kIn);
  // Key events of the kitty protocol not read by now (the release of the
  // last Enter) would reach the shell as text: they are dropped with the
  // switch. No wait for the output to drain: a stalled terminal never
  // drains.
  if (g_signal.have_found_modes.load()) {
    while (tcsetattr(kIn, TCSANOW, &g_signal.found_modes) != 0 && errno == EINTR) {
    }
    if (g_signal.kitty_pushed.load()) tcflush(kIn, TCIFLUSH);
  }
}

void Terminal::start(ScreenModel& model) {
  wake_pipe_open();
  enter_key_mode();
  g_signal.screen_changed.store(true);
  // Away in the background, the terminal is changed only once it is taken.
  if (!away()) g_signal.terminal_changed.store(true);
  struct sigaction sa {};
  sa.sa_handler = on_resize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  int width = 0;
  int height = 0;
  terminal_size(width, height);
  profile_.caps = terminal_caps_from_environment();
  teletype_ = !profile_.caps.cursor_address;
  // Everything is allocated before the view changes.
  model.reset(width, height);
  model.clear_dirty();
  // A teletype's lines go through the same out buffer as a frame.
  const std::size_t lines = teletype_ ? terminal::Teletype::capacity(model.cells().size()) : 0;
  front_.reset(model.width(), model.height(), Cell{}, lines + kMostPending);
  if (teletype_) lines_.reset(model.width(), model.height());
  view_ = Viewport{0, 0, model.width(), model.height()};
  // Nothing of the way out's reset is for a teletype.
  if (teletype_) g_signal.screen_changed.store(false);
  // Drawn from now on: a terminal whose start ran out of memory is only put
  // back.
  started_ = true;
  front_.state() = terminal::TerminalState{};
  profile_.glyphs = &glyphs_;
  charset();
  // The answers can only be read from a terminal in key mode: they are
  // asked once the terminal is taken. A teletype has none to give.
  if (key_mode_ && !suspended_) ask();
}

void Terminal::ask() {
  if (asked_ || !started_ || teletype_) return;
  asked_ = true;
  terminal::ansi::start_queries(pending_);
  queries_pending_ = true;
}

const Charset& Terminal::charset() {
  if (!charset_taken_ && charset_.open(locale_codeset())) glyphs_ = glyphs_in(charset_);
  charset_taken_ = true;
  return charset_;
}

// A teletype is asked nothing; what looks like an answer there was typed.
void Terminal::take_kitty_answer() {
  if (kitty_flags_ != 0 || kitty_pending_ || teletype_) return;
  terminal::ansi::kitty_push(pending_, terminal::ansi::kKittyFlags);
  kitty_pending_ = true;
  kitty_flags_ = terminal::ansi::kKittyFlags;
}

// The answer tells where the terminal's cursor stood when it was asked; it
// still stands there when nothing has been drawn since.
void Terminal::take_cursor_answer(ScreenModel& model, Coord pos) {
  if (model.cursor_placed() || !model.contains(pos)) return;
  model.set_cursor(pos);
  model.unmark_cursor_placed();
  if (!drawn_) {
    terminal::TerminalState& state = front_.state();
    state.cursor_known = true;
    state.row_only = false;
    state.x = pos.X;
    state.y = pos.Y;
  }
}

void Terminal::take_attributes_answer() { set_answers_owed(false); }

void Terminal::turn_on_modify_other_keys() {
  if (modify_other_keys_ || !started_ || teletype_) return;
  terminal::ansi::modify_other_keys_on(pending_);
  modify_other_keys_ = true;
  modify_pending_ = true;
}

// Terminals reflow, clear or keep their cells on a resize, each in its own
// way, so the screen is erased and everything drawn again; the model keeps
// what the smaller terminal cannot show.
void Terminal::resize(ScreenModel& model) {
  int width = 0;
  int height = 0;
  terminal_size(width, height);
  model.grow(width, height);
  erase(resized_view(width, height, model.width(), model.height(), model.cursor()));
  model.mark_dirty();
}

// The new grids and the room for the output are allocated before anything
// changes, as at the start, and sized for the cells shown: what a larger
// terminal took is given back.
void Terminal::erase(const Viewport& view) {
  std::vector<Cell> wanted(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height));
  std::vector<std::uint8_t> row_shows(static_cast<std::size_t>(view.height), 0);
  front_.reset(view.width, view.height, kErased, kMostPending);
  wanted_.swap(wanted);
  row_shows_.swap(row_shows);
  view_ = view;
  front_.forget_state();
  terminal::ansi::select_attribute(pending_, nullptr, kErased.attr);
  terminal::ansi::erase_display(pending_);
  front_.state().attr_known = true;
  front_.state().attr = kErased.attr;
  erased_ = true;
}

// The model's own cells while the terminal shows all of them; otherwise the
// shown part copied, row by row as flagged (every row for no flags), with
// a cell never written as the erased terminal shows it.
terminal::GridView Terminal::wanted_view(const ScreenModel& model,
                                         std::span<const std::uint8_t> rows) {
  const bool whole = view_.left == 0 && view_.top == 0 && view_.width == model.width() &&
                     view_.height == model.height();
  if (whole && !erased_)
    return {model.width(), model.height(), std::span<const Cell>(model.cells())};
  wanted_.resize(static_cast<std::size_t>(view_.width) * static_cast<std::size_t>(view_.height));
  for (int y = 0; y < view_.height; ++y) {
    if (!rows.empty() && rows[static_cast<std::size_t>(y)] == 0) continue;
    Cell* row =
        wanted_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(view_.width);
    for (int x = 0; x < view_.width; ++x) {
      const Cell& cell = model.at(view_.left + x, view_.top + y);
      row[x] = cell.written ? cell : kErased;
    }
  }
  return {view_.width, view_.height, std::span<const Cell>(wanted_)};
}

SmallRect Terminal::visible() const {
  return {static_cast<std::int16_t>(view_.left), static_cast<std::int16_t>(view_.top),
          static_cast<std::int16_t>(view_.left + view_.width - 1),
          static_cast<std::int16_t>(view_.top + view_.height - 1)};
}

// A stop from outside puts the terminal back as at exit, stops, and takes
// it again when continued in the foreground; a stop that could not be seen
// coming (SIGSTOP) is followed by taking the key mode again all the same,
// since the shell puts its own modes back while the program is stopped.
// While the terminal is away (a stop continued in the background, a start
// in the background) every flush looks whether it has come to the
// foreground, which a shell's fg of a running job tells by no signal.
void Terminal::follow_job_control(ScreenModel& model) {
  if (g_signal.stop_asked.exchange(false) && key_mode_) {
    if (!suspended_) {
      // The shell's report of the stop goes below the drawing, as after an
      // exit: the last change drawn without a move of the cursor that
      // leaves at once.
      if (started_) draw(model, true);
      if (teletype_) leave_drawing();
      terminal_emergency_restore();
      // Left below the drawing: the drawing after the continue publishes anew.
      left_ = true;
      line_open_ = false;
      publish_left();
      g_signal.kitty_pushed.store(false);
      g_signal.modify_other_keys.store(false);
      suspended_ = true;
    }
    stop_self();
    g_signal.continued.store(true);
  }
  const bool continued = g_signal.continued.exchange(false);
  if (key_mode_ && (continued || suspended_)) take_back();
}

// In the background the terminal stays the shell's: its modes as the
// shell keeps them, nothing read, nothing drawn. The modes found are the
// ones the shell gives the program in the foreground, not those of its
// own line editor in the meantime.
void Terminal::take_back() {
  if (!in_foreground()) return;
  if (!g_signal.have_found_modes.load()) {
    if (tcgetattr(kIn, &g_signal.found_modes) != 0) return;
    g_signal.have_found_modes.store(true);
  }
  typed_ahead_ += typed_in_line_mode();
  g_signal.terminal_changed.store(true);
  const struct termios keys = key_modes(g_signal.found_modes);
  tcsetattr(kIn, TCSANOW, &keys);
  ask();
  if (started_) {
    if (suspended_ && kitty_flags_ != 0) {
      terminal::ansi::kitty_push(pending_, kitty_flags_);
      g_signal.kitty_pushed.store(true);
    }
    if (suspended_ && modify_other_keys_) {
      terminal::ansi::modify_other_keys_on(pending_);
      g_signal.modify_other_keys.store(true);
    }
    if (!teletype_) terminal::ansi::application_keypad(pending_);
    // The exit's reset turned line wrap on again.
    if (suspended_) front_.state().autowrap_off = false;
    // Whatever the shell printed meanwhile goes, and the size may be new.
    g_signal.resized.store(true);
  }
  suspended_ = false;
}

void Terminal::flush(ScreenModel& model) { flush(model, false); }

void Terminal::flush(ScreenModel& model, bool then_leave) {
  follow_job_control(model);
  if (!started_ || suspended_) return;
  draw(model, then_leave);
}

// Memory runs out only on the way out of a program whose memory handler
// has already ended it (the first failure ends the program): the terminal
// then keeps what it shows, and the restore still puts its modes back.
void Terminal::draw(ScreenModel& model, bool then_leave) {
  try {
    draw_changes(model, then_leave);
  } catch (const std::bad_alloc&) {
    front_.out().clear();
  }
}

// Only the rows the model marked are looked at and copied, unless the part
// of the model shown has moved: then every row of the terminal.
void Terminal::draw_changes(ScreenModel& model, bool then_leave) {
  if (teletype_) {
    print_lines(model);
    return;
  }
  if (g_signal.resized.exchange(false)) resize(model);
  if (!model.dirty() && pending_.empty()) return;
  front_.out().assign(pending_);
  pending_.clear();
  if (model.dirty()) {
    const Viewport before = view_;
    view_ = follow_cursor(view_, view_.width, view_.height, model.width(), model.height(),
                          model.cursor());
    std::span<const std::uint8_t> rows;
    if (view_ == before) {
      rows =
          std::span<const std::uint8_t>(model.dirty_rows())
              .subspan(static_cast<std::size_t>(view_.top), static_cast<std::size_t>(view_.height));
    }
    const terminal::GridView wanted = wanted_view(model, rows);
    // The cursor that is to leave the drawing at once is not moved first.
    const Coord cursor = then_leave
                             ? terminal::kCursorLeft
                             : Coord{static_cast<std::int16_t>(model.cursor().X - view_.left),
                                     static_cast<std::int16_t>(model.cursor().Y - view_.top)};
    front_.update(wanted, cursor, rows, profile_);
    row_shows_.resize(static_cast<std::size_t>(view_.height), 0);
    const terminal::GridView now = front_.shown();
    for (std::size_t y = 0; y < static_cast<std::size_t>(view_.height); ++y) {
      if (rows.empty() || rows[y] != 0) {
        row_shows_[y] = row_shows_something(now, static_cast<int>(y)) ? 1 : 0;
      }
    }
    drawn_ = true;
    left_ = false;
    publish_below();
  }
  model.clear_dirty();
  write_update();
}

// A teletype's lines follow the whole model; its size is the one it had at
// the start, since lines need no place on the screen. Its way out is the
// end of the open line.
void Terminal::print_lines(ScreenModel& model) {
  g_signal.resized.store(false);
  if (!model.dirty() && pending_.empty()) return;
  front_.out().assign(pending_);
  pending_.clear();
  lines_.print({model.width(), model.height(), std::span<const Cell>(model.cells())},
               model.cursor(), front_.out(), glyphs_);
  drawn_ = true;
  left_ = false;
  std::string end;
  if (lines_.line_open()) terminal::ansi::next_line(end);
  publish_leave(end);
  model.clear_dirty();
  write_update();
}

int Terminal::row_below() const {
  for (std::size_t y = row_shows_.size(); y > 0; --y) {
    if (row_shows_[y - 1] != 0) return static_cast<int>(y);
  }
  return -1;
}

// The cursor to column 1 of the first row below every cell drawn that is
// not a blank in the default colours; a line feed on the bottom row
// scrolls one in. Nothing when nothing is drawn. reset_follows: the exit's
// reset of the colours comes next, so they are reset here only where a
// scrolled-in row would take them (a terminal with back colour erase fills
// it in the colours of the moment).
void Terminal::leave_bytes(std::string& out, bool reset_follows) const {
  const int below = row_below();
  if (below < 0) return;
  const bool scrolls = below >= view_.height;
  if (!reset_follows || (scrolls && profile_.caps.back_color_erase)) {
    terminal::ansi::select_attribute(out, nullptr, kErased.attr);
  }
  if (!scrolls) {
    terminal::ansi::cursor_position(out, 0, below);
  } else {
    terminal::ansi::cursor_position(out, 0, view_.height - 1);
    terminal::ansi::next_line(out);
  }
}

// Made ready for the way out, so that a handler has only to write it; a
// change of the drawing's last row alone makes new bytes.
void Terminal::publish_below() {
  const int below = row_below();
  if (below == published_below_) return;
  published_below_ = below;
  std::string out;
  leave_bytes(out, true);
  publish_leave(out);
}

void Terminal::publish_left() {
  published_below_ = kNoneBelow;
  std::string out;
  if (line_open_) terminal::ansi::next_line(out);
  publish_leave(out);
}

void Terminal::write_update() {
  const std::string& out = front_.out();
  if (out.empty()) return;
  if (queries_pending_) {
    queries_pending_ = false;
    queries_sent_ = true;
    set_answers_owed(true);
  }
  // Set first: a signal during the write must still undo what may have arrived.
  if (kitty_pending_) g_signal.kitty_pushed.store(true);
  if (modify_pending_) g_signal.modify_other_keys.store(true);
  kitty_pending_ = false;
  modify_pending_ = false;
  if (!write_all(kOut, out.data(), out.size(), nullptr)) {
    // What reached the terminal is unknown; draw everything next time.
    front_.forget_shown();
    row_shows_.assign(row_shows_.size(), 0);
  }
}

// Taken at once in the foreground; in the background the terminal is away
// until it comes to the foreground.
bool Terminal::enter_key_mode() {
  if (key_mode_) return true;
  struct termios now {};
  if (!isatty(kIn) || tcgetattr(kIn, &now) != 0) return false;
  key_mode_ = true;
  suspended_ = true;
  install_job_control();
  take_back();
  return true;
}

void Terminal::leave_drawing() {
  std::string out;
  if (teletype_) {
    lines_.end_line(out);
  } else {
    leave_bytes(out, false);
  }
  left_ = true;
  line_open_ = false;
  publish_left();
  if (out.empty()) return;
  write_all(kOut, out.data(), out.size(), nullptr);
  front_.forget_state();
}

bool Terminal::write_through(int fd, const char* data, std::uint32_t count,
                             std::uint32_t* written) {
  if (drawn_ && !left_ && count > 0) leave_drawing();
  if (front_.state().autowrap_off) {
    std::string on;
    terminal::ansi::autowrap_on(on);
    write_all(fd, on.data(), on.size(), nullptr);
    front_.state().autowrap_off = false;
  }
  std::size_t done = 0;
  bool ok = write_all(fd, data, count, &done);
  const int saved = errno;
  if (written) *written = static_cast<std::uint32_t>(done);
  if (done > 0) {
    forget_cursor();
    line_open_ = data[done - 1] != '\n';
    publish_left();
  }
  errno = saved;
  return ok;
}

// After text written straight through, a model changed in its cursor alone
// is not drawn: the cursor stays after that text. The way out below the
// drawing (or to a fresh line after that text) is the one a signal takes.
void Terminal::restore(ScreenModel& model) {
  if (started_ && !suspended_) {
    const auto& rows = model.dirty_rows();
    if (!left_ || std::find(rows.begin(), rows.end(), 1) != rows.end()) flush(model, true);
    // A teletype's open line is ended here rather than by the published
    // bytes, which a stop would leave behind.
    if (teletype_ && !left_) leave_drawing();
  }
  terminal_emergency_restore();
  publish_leave({});
  started_ = false;
  key_mode_ = false;
}

}  // namespace platform::posix
