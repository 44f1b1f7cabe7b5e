#include "platform/posix/screen/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <cerrno>

#include "platform/posix/screen/ansi.h"
#include "platform/posix/system/wake_pipe.h"
#include "platform/posix/system/write_all.h"

namespace platform::posix {
namespace {

constexpr int kIn = 0;
constexpr int kOut = 1;
constexpr int kDefaultWidth = 80;
constexpr int kDefaultHeight = 25;
// The start-up queries and the keyboard protocol's push.
constexpr std::size_t kMostPending = 64;

// Shared with the signal paths.
std::atomic<bool> g_terminal_changed{false};
std::atomic<bool> g_resized{false};
std::atomic<bool> g_screen_changed{false};  // escape sequences went to standard output
std::atomic<bool> g_kitty_pushed{false};
struct termios g_found_modes;
std::atomic<bool> g_have_found_modes{false};

void on_resize(int) {
  g_resized.store(true);
  wake_pipe_signal();
}

void terminal_size(int& width, int& height) {
  struct winsize ws {};
  if (ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    width = ws.ws_col;
    height = ws.ws_row;
  } else {
    width = kDefaultWidth;
    height = kDefaultHeight;
  }
}

GridView view(const std::vector<Cell>& cells, const ScreenModel& model) {
  return {model.width(), model.height(), std::span<const Cell>(cells)};
}

// Every control character becomes a plain byte except the interrupt, so that
// Ctrl+S, Ctrl+Q, Ctrl+Y, Ctrl+Z, Ctrl+\, Ctrl+V and Ctrl+O reach the key
// decoder and Ctrl+C stops the program as it does everywhere else.
struct termios key_modes(const struct termios& found) {
  struct termios keys = found;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  keys.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR | ISTRIP));
  keys.c_cc[VQUIT] = _POSIX_VDISABLE;
  keys.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  keys.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  keys.c_cc[VMIN] = 0;
  keys.c_cc[VTIME] = 0;
  return keys;
}

// Async-signal-safe: write only.
void write_raw(std::string_view bytes) { write_all(kOut, bytes.data(), bytes.size(), nullptr); }

}  // namespace

void terminal_emergency_restore() noexcept {
  if (!g_terminal_changed.exchange(false)) return;
  if (g_screen_changed.load()) {
    if (g_kitty_pushed.load()) write_raw(ansi::kKittyPop);
    write_raw(ansi::kExitReset);
  }
  // Key events of the kitty protocol not read by now (the release of the
  // last Enter) would reach the shell as text: they are dropped with the
  // switch.
  const int when = g_kitty_pushed.load() ? TCSAFLUSH : TCSANOW;
  if (g_have_found_modes.load()) tcsetattr(kIn, when, &g_found_modes);
}

void Terminal::start(ScreenModel& model) {
  started_ = true;
  enter_key_mode();
  g_screen_changed.store(true);
  g_terminal_changed.store(true);
  wake_pipe_open();
  struct sigaction sa {};
  sa.sa_handler = on_resize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  int width = 0;
  int height = 0;
  terminal_size(width, height);
  model.reset(width, height);
  model.clear_dirty();
  shown_.assign(model.cells().size(), Cell{});
  out_.reserve(render_capacity(shown_.size()) + kMostPending);
  state_ = TerminalState{};
  // The answers can only be read from a terminal in key mode.
  if (key_mode_) ansi::start_queries(pending_);
}

void Terminal::take_kitty_answer() {
  if (kitty_flags_ != 0 || kitty_pending_) return;
  ansi::kitty_push(pending_, ansi::kKittyFlags);
  kitty_pending_ = true;
  kitty_flags_ = ansi::kKittyFlags;
}

// The answer tells where the terminal's cursor stood when it was asked; it
// still stands there when nothing has been drawn since.
void Terminal::take_cursor_answer(ScreenModel& model, Coord pos) {
  if (model.cursor_placed() || !model.contains(pos)) return;
  model.set_cursor(pos);
  model.unmark_cursor_placed();
  if (!drawn_) {
    state_.cursor_known = true;
    state_.row_only = false;
    state_.x = pos.X;
    state_.y = pos.Y;
  }
}

void Terminal::forget_state() {
  const bool autowrap_off = state_.autowrap_off;
  state_ = TerminalState{};
  state_.autowrap_off = autowrap_off;
}

void Terminal::resize(ScreenModel& model) {
  int width = 0;
  int height = 0;
  terminal_size(width, height);
  if (width != model.width() || height != model.height()) model.resize(width, height);
  // Terminals reflow or clear on a resize, so everything known is drawn again.
  shown_.assign(model.cells().size(), Cell{});
  out_.reserve(render_capacity(shown_.size()) + kMostPending);
  forget_state();
  model.mark_dirty();
}

// Only the rows the model marked are looked at and copied.
void Terminal::flush(ScreenModel& model) {
  if (!started_) return;
  if (g_resized.exchange(false)) resize(model);
  if (!model.dirty() && pending_.empty()) return;
  out_.assign(pending_);
  pending_.clear();
  const std::vector<std::uint8_t>& rows = model.dirty_rows();
  if (model.dirty()) {
    render(view(shown_, model), view(model.cells(), model), model.cursor(), state_, out_, rows);
    const auto w = static_cast<std::size_t>(model.width());
    for (std::size_t y = 0; y < rows.size(); ++y) {
      if (rows[y] != 0) {
        std::copy_n(model.cells().begin() + static_cast<std::ptrdiff_t>(y * w), w,
                    shown_.begin() + static_cast<std::ptrdiff_t>(y * w));
      }
    }
    drawn_ = true;
  }
  model.clear_dirty();
  write_update();
}

void Terminal::write_update() {
  if (out_.empty()) return;
  // Set first: a signal during the write must still pop what may have arrived.
  if (kitty_pending_) g_kitty_pushed.store(true);
  kitty_pending_ = false;
  if (!write_all(kOut, out_.data(), out_.size(), nullptr)) {
    // What reached the terminal is unknown; draw everything next time.
    shown_.assign(shown_.size(), Cell{});
    forget_state();
  }
}

bool Terminal::enter_key_mode() {
  if (key_mode_) return true;
  if (!isatty(kIn) || tcgetattr(kIn, &g_found_modes) != 0) return false;
  g_have_found_modes.store(true);
  g_terminal_changed.store(true);
  const struct termios keys = key_modes(g_found_modes);
  key_mode_ = tcsetattr(kIn, TCSANOW, &keys) == 0;
  return key_mode_;
}

bool Terminal::write_through(int fd, const char* data, std::uint32_t count,
                             std::uint32_t* written) {
  if (state_.autowrap_off) {
    std::string on;
    ansi::autowrap_on(on);
    write_all(fd, on.data(), on.size(), nullptr);
    state_.autowrap_off = false;
  }
  std::size_t done = 0;
  bool ok = write_all(fd, data, count, &done);
  const int saved = errno;
  if (written) *written = static_cast<std::uint32_t>(done);
  if (done > 0) forget_cursor();
  errno = saved;
  return ok;
}

void Terminal::restore(ScreenModel& model) {
  if (started_) flush(model);
  terminal_emergency_restore();
  started_ = false;
  key_mode_ = false;
}

}  // namespace platform::posix
