/*
 * Keeps a terminal in step with a screen model by comparing the model with a copy of what was last
 * drawn and writing the difference. Starting saves the found input modes, sizes the model and asks
 * for the cursor position; after that each flush first handles a pending resize, then draws if the
 * model is dirty. Signal handlers share a few globals with the class: one flag reports a resize,
 * another makes sure the terminal is put back once, whether by the normal exit or the emergency
 * path.
 */
#include "platform/posix/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/posix/ansi.h"

namespace platform::posix {
namespace {

constexpr int kIn = 0;
constexpr int kOut = 1;
constexpr int kDefaultWidth = 80;
constexpr int kDefaultHeight = 25;
constexpr int kQueryWaitMs = 200;
constexpr int kQueryWaitSshMs = 1000;

// Shared with the signal paths.
std::atomic<bool> g_terminal_changed{false};
std::atomic<bool> g_resized{false};
struct termios g_found_modes;
// Tells whether g_found_modes holds real settings; it stays false when standard input is no
// terminal, and the modes are then left alone.
bool g_have_found_modes = false;

// Only sets a flag, since asking for the size and redrawing are left to the next flush, outside
// the handler.
void on_resize(int) { g_resized.store(true); }

void terminal_size(int& width, int& height) {
  struct winsize ws {};
  // A terminal may report 0 columns or rows; that counts as unknown and gives 80 x 25.
  if (ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    width = ws.ws_col;
    height = ws.ws_row;
  } else {
    width = kDefaultWidth;
    height = kDefaultHeight;
  }
}

long now_ms() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

GridView view(const std::vector<Cell>& cells, const ScreenModel& model) {
  return {model.width(), model.height(), std::span<const Cell>(cells)};
}

// Reads replies until the device attributes answer arrives or the deadline
// passes; what is no reply is kept as typed keys.
void read_replies(ansi::QueryScan& scan, KeyBytes& keys) {
  const long deadline = now_ms() + (std::getenv("SSH_TTY") ? kQueryWaitSshMs : kQueryWaitMs);
  std::string bytes;
  while (!scan.done) {
    long left = deadline - now_ms();
    if (left <= 0) break;
    struct pollfd pfd {kIn, POLLIN, 0};
    // A timeout or an interrupted wait goes round again, and the recomputed remainder ends the
    // loop.
    if (poll(&pfd, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[64];
    ssize_t n = read(kIn, chunk, sizeof chunk);
    if (n <= 0) break;
    // Bytes pile up across reads, so a reply split between two chunks can still be recognised.
    bytes.append(chunk, static_cast<std::size_t>(n));
    ansi::scan_query_replies(bytes, scan);
  }
  for (char c : bytes) keys.push(static_cast<std::uint8_t>(c));
}

}  // namespace

bool write_all(int fd, const char* data, std::size_t count, std::size_t* done) {
  std::size_t sent = 0;
  bool ok = true;
  while (sent < count) {
    ssize_t n = write(fd, data + sent, count - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    sent += static_cast<std::size_t>(n);
  }
  if (done) *done = sent;
  return ok;
}

void terminal_emergency_restore() noexcept {
  // The exchange lets just the first caller through, so a signal arriving during a normal restore
  // does not repeat the work.
  if (!g_terminal_changed.exchange(false)) return;
  const std::string_view reset = ansi::kExitReset;
  std::size_t sent = 0;
  while (sent < reset.size()) {
    ssize_t n = write(kOut, reset.data() + sent, reset.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    // A failed write ends only the reset text; the modes are still put back below.
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  if (g_have_found_modes) tcsetattr(kIn, TCSANOW, &g_found_modes);
}

void Terminal::start(ScreenModel& model, KeyBytes& keys) {
  started_ = true;
  if (isatty(kIn) && tcgetattr(kIn, &g_found_modes) == 0) g_have_found_modes = true;
  // Set after the modes are saved, so an emergency restore that sees this flag also finds them.
  g_terminal_changed.store(true);
  struct sigaction sa {};
  sa.sa_handler = on_resize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  int width = 0;
  int height = 0;
  terminal_size(width, height);
  model.reset(width, height);
  shown_.assign(model.cells().size(), Cell{});
  out_.reserve(render_capacity(shown_.size()));
  query_cursor(model, keys);
  // Sizing and placing the cursor are no changes to draw: a flush straight after start writes
  // nothing unless a resize came in.
  model.clear_dirty();
}

// Without an answer the cursor stays at the top-left and the terminal's own
// cursor is unknown, so the first draw starts with a CUP.
void Terminal::query_cursor(ScreenModel& model, KeyBytes& keys) {
  state_ = TerminalState{};
  if (!g_have_found_modes) return;
  struct termios quiet = g_found_modes;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // With both at 0 a read returns at once, leaving all waiting to the poll and its deadline.
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(kIn, TCSANOW, &quiet) != 0) return;
  out_.clear();
  ansi::cursor_query(out_);
  ansi::QueryScan scan;
  if (write_all(kOut, out_.data(), out_.size(), nullptr)) read_replies(scan, keys);
  tcsetattr(kIn, TCSANOW, &g_found_modes);
  out_.clear();
  if (!scan.have_position) return;
  Coord pos{static_cast<std::int16_t>(scan.x), static_cast<std::int16_t>(scan.y)};
  // The cursor counts as known only if the model accepted the position; otherwise the two could
  // disagree.
  if (model.set_cursor(pos)) state_ = TerminalState{true, scan.x, scan.y, false, 7};
}

void Terminal::resize(ScreenModel& model) {
  int width = 0;
  int height = 0;
  terminal_size(width, height);
  if (width != model.width() || height != model.height()) model.resize(width, height);
  // Terminals reflow or clear on a resize, so everything known is drawn again.
  shown_.assign(model.cells().size(), Cell{});
  out_.reserve(render_capacity(shown_.size()));
  state_ = TerminalState{};
  model.mark_dirty();
}

void Terminal::flush(ScreenModel& model) {
  if (!started_) return;
  // Comes before the dirty check because a resize marks the model dirty, which forces a redraw
  // even when the program changed nothing.
  if (g_resized.exchange(false)) resize(model);
  if (!model.dirty()) return;
  out_.clear();
  render(view(shown_, model), view(model.cells(), model), model.cursor(), state_, out_);
  shown_ = model.cells();
  model.clear_dirty();
  if (!out_.empty() && !write_all(kOut, out_.data(), out_.size(), nullptr)) {
    // What reached the terminal is unknown; draw everything next time.
    shown_.assign(shown_.size(), Cell{});
    state_ = TerminalState{};
  }
}

bool Terminal::enter_key_mode() {
  if (!started_ || !g_have_found_modes) return false;
  // Starts from the found modes, not the current ones, so calling this again gives the same
  // result.
  struct termios keys = g_found_modes;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  // With ICRNL off Enter arrives as a carriage return, and with IXON off Ctrl-S and Ctrl-Q arrive
  // as bytes.
  keys.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR));
  keys.c_cc[VMIN] = 0;
  keys.c_cc[VTIME] = 0;
  return tcsetattr(kIn, TCSANOW, &keys) == 0;
}

bool Terminal::echoes_lines() const {
  if (!g_have_found_modes) return false;
  struct termios modes {};
  // Asks for the modes in force now, so the answer turns false once key mode has cleared both
  // flags.
  if (tcgetattr(kIn, &modes) != 0) return false;
  return (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO);
}

bool Terminal::write_through(int fd, const char* data, std::uint32_t count,
                             std::uint32_t* written) {
  std::size_t done = 0;
  bool ok = write_all(fd, data, count, &done);
  if (written) *written = static_cast<std::uint32_t>(done);
  // Even a write that failed partway has moved the cursor if any byte went out.
  if (done > 0) forget_cursor();
  return ok;
}

void Terminal::restore(ScreenModel& model) {
  if (!started_) return;
  // The last drawing must come while started_ is still true, since flush does nothing otherwise,
  // and before the reset text.
  flush(model);
  terminal_emergency_restore();
  started_ = false;
}

}  // namespace platform::posix
