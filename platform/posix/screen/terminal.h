// The real terminal behind standard output: its size, the part of the
// screen model it shows, the one write per flush that brings it up to date
// with the model, stop and continue, and putting it back as it was found.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/model/screen_model.h"
#include "platform/posix/charset/charset.h"
#include "platform/posix/screen/viewport.h"
#include "platform/terminal/screen/front_buffer.h"
#include "platform/terminal/screen/renderer.h"
#include "platform/terminal/screen/teletype.h"

namespace platform::posix {

class Terminal {
 public:
  // Sizes the model to the terminal and puts standard input in key mode.
  // The terminal is asked for its keyboard protocol, its cursor and its
  // name with the first flush, and nothing waits for the answers: they come
  // in with the keys, whenever they come. Until the cursor's answer the
  // model's cursor is at the top-left and the terminal's is unknown, so the
  // first drawing starts with an absolute move.
  // The terminal's description (TERM in the terminfo database) and the
  // locale's character set are read here, once. A terminal that cannot
  // place its cursor is written to as a teletype from then on: lines of
  // plain text, no query, no escape sequence at all.
  void start(ScreenModel& model);
  // The terminal is written to in lines of text (and asked nothing).
  bool teletype() const { return teletype_; }
  bool started() const { return started_; }
  // The character set the terminal shows and sends text in: the locale's,
  // taken once, by start or before it for a terminal that only types.
  const Charset& charset();
  // The kitty keyboard flags pushed; 0 while the terminal has said nothing
  // of the protocol, or has none.
  unsigned kitty_flags() const { return kitty_flags_; }

  // The answers to the start-up queries. The keyboard flags: the protocol
  // is turned on with the next flush. The cursor: the model takes it while
  // the program has not placed its cursor yet.
  void take_kitty_answer();
  void take_cursor_answer(ScreenModel& model, Coord pos);
  // Turns on xterm's modifyOtherKeys mode 2 with the next flush, for a
  // terminal that has named itself xterm; turned off again with the rest at
  // exit.
  void turn_on_modify_other_keys();
  bool modify_other_keys() const { return modify_other_keys_; }

  // Makes the terminal show the model: one write, nothing when it already
  // does (and nothing is waiting to be sent). A stop asked from outside
  // (SIGTSTP) is carried out here: the terminal is put back as at exit, and
  // after the continue taken again and drawn whole. After a change of the
  // terminal's size the screen is erased and the part of the model that
  // fits drawn again; the model grows with the terminal but never shrinks
  // with it.
  void flush(ScreenModel& model);
  // The part of the model the terminal shows, in the model's cells.
  SmallRect visible() const;
  // Something else moved the terminal's cursor (an echo, other output).
  void forget_cursor() {
    front_.state().cursor_known = false;
    front_.state().row_only = false;
  }
  // Standard input as the key input wants it, for the rest of the run: no
  // line editing, no echo, no flow control, every key but the terminal's
  // interrupt, quit and suspend characters (which still signal) delivered
  // as a byte, reads that return at once. Put back by restore. False when
  // standard input is no terminal.
  bool enter_key_mode();
  // The terminal is not the program's now: given back for a stop, or not
  // taken yet in the background. Nothing may be read from it meanwhile.
  bool away() const { return key_mode_ && suspended_; }
  // The start-up queries went out with the last flush; told once.
  bool take_queries_sent() { return std::exchange(queries_sent_, false); }
  // The primary attributes came in: no answer is still to come.
  void take_attributes_answer();
  // The bytes typed before the key mode whose Enter the terminal's line
  // handling made a line feed (CR to NL); taken once.
  std::size_t take_typed_ahead() { return std::exchange(typed_ahead_, 0); }
  // Writes straight to a terminal descriptor, with line wrap on again; the
  // caller flushes first. The first text after a drawing starts on a line
  // of its own below everything drawn.
  bool write_through(int fd, const char* data, std::uint32_t count, std::uint32_t* written);

  // Flush, the cursor to column 1 of the row below everything drawn (or of
  // a fresh line after the text written straight through), colours reset,
  // cursor shown, autowrap on, keyboard flags popped, modifyOtherKeys reset,
  // termios as found. Runs once; later calls and the emergency path do
  // nothing.
  void restore(ScreenModel& model);

 private:
  // then_leave: the cursor leaves the drawing next, and is not moved to the
  // model's cursor first.
  void flush(ScreenModel& model, bool then_leave);
  void draw(ScreenModel& model, bool then_leave);
  void draw_changes(ScreenModel& model, bool then_leave);
  void print_lines(ScreenModel& model);
  void follow_job_control(ScreenModel& model);
  void take_back();
  void resize(ScreenModel& model);
  // The terminal is erased and shows view: from now on nothing but what is
  // drawn.
  void erase(const Viewport& view);
  terminal::GridView wanted_view(const ScreenModel& model, std::span<const std::uint8_t> rows);
  void write_update();
  // The start-up queries go out with the next flush (once).
  void ask();
  // The cursor to below the drawing (a teletype's open line ended), now,
  // and for the way out.
  void leave_drawing();
  int row_below() const;
  // reset_follows: the exit's reset of the colours comes next.
  void leave_bytes(std::string& out, bool reset_follows) const;
  void publish_below();
  // Text written through: the way out only ends its line.
  void publish_left();

  // The terminal's states and what moves between them:
  //   state       set by                                 cleared by
  //   key_mode_   enter_key_mode (standard input a tty)  restore
  //   started_    start                                  restore
  //   suspended_  a stop asked, in key mode; key mode    taking the terminal back,
  //               entered in the background              in the foreground only
  //   drawn_      a flush that drew                      never
  //   left_       leave_drawing: text written through,   the next flush that draws
  //               a stop, restore; only once drawn_
  //   line_open_  text written through that did not      leave_drawing, or text that
  //               end with a line feed                   ends with one
  // Nothing is drawn or read while suspended_, nothing drawn before
  // started_; every flush that draws publishes the way out's bytes, which
  // restore (or a signal's emergency restore) writes once, clearing the
  // first two.
  bool started_ = false;
  bool teletype_ = false;
  terminal::Teletype lines_;  // the output in the renderer's place, for a teletype
  bool key_mode_ = false;
  std::size_t typed_ahead_ = 0;
  bool suspended_ = false;        // put back for a stop, or never taken, not taken (again) yet
  bool asked_ = false;            // the start-up queries are made
  bool queries_pending_ = false;  // ... and go out with the next flush
  bool queries_sent_ = false;     // ... went out, not told yet
  bool drawn_ = false;            // a flush has moved the terminal's cursor
  bool charset_taken_ = false;
  bool left_ = false;            // the cursor left the drawing for text written through
  bool line_open_ = false;       // that text did not end with a line feed
  bool kitty_pending_ = false;   // the push goes out with the next flush
  bool modify_pending_ = false;  // so does modifyOtherKeys
  bool modify_other_keys_ = false;
  unsigned kitty_flags_ = 0;
  // What the terminal shows, one cell per terminal cell, what it is in, and
  // the bytes of the update on their way to it.
  terminal::FrontBuffer front_;
  // Per row of what it shows, whether that row shows something (see
  // drawn_rows.h).
  std::vector<std::uint8_t> row_shows_;
  // The row below the drawing the way out's bytes were made for.
  static constexpr int kNoneBelow = -2;
  int published_below_ = kNoneBelow;
  // The model's cells in view_ when that is not the whole model, or when
  // the terminal was erased (a never-written cell is then a blank).
  std::vector<Cell> wanted_;
  Viewport view_;
  bool erased_ = false;
  Charset charset_;
  terminal::GlyphBytes glyphs_;
  terminal::TerminalProfile profile_;
  std::string pending_;  // queries and switches to send ahead of the next update
};

// The signal the terminal, as the program found it, makes of a typed
// character: SIGINT, SIGQUIT or SIGTSTP for its interrupt, quit and suspend
// characters; 0 for any other, for every character when those are off
// (ISIG) and before the key mode.
int signal_of_typed(std::uint8_t ch) noexcept;

// For fatal signal paths: puts the terminal modes, keyboard flags, the
// modifyOtherKeys mode and colours back using only write and tcsetattr.
// Shares one flag with Terminal::restore, so the terminal is put back
// exactly once.
void terminal_emergency_restore() noexcept;

}  // namespace platform::posix
