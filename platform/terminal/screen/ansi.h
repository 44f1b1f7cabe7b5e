// Every escape sequence the program sends to a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::terminal::ansi {

// SGR 0, DECTCEM show, DECAWM on, numeric keypad: what the terminal is left
// in at exit.
extern const std::string_view kExitReset;
// Puts back the keyboard flags that were in force before kitty_push.
extern const std::string_view kKittyPop;
// The kitty keyboard flags the key decoder wants: disambiguated escape
// codes, press/repeat/release events, every key (modifiers and keypad
// included) as an escape code, with its text.
inline constexpr unsigned kKittyFlags = 27;

// Cursor moves; cells are 0-based, counts at least 1. Each is the shortest
// spelling of its sequence (defaults left out).
void cursor_position(std::string& out, int x, int y);
void cursor_forward(std::string& out, int count);
void cursor_back(std::string& out, int count);
// Up and down in the cursor's column.
void cursor_up(std::string& out, int count);
void cursor_down(std::string& out, int count);
// The C0 moves: CR to the row's first column, CR LF to the next row's first
// column (LF alone may or may not return, by the terminal's output modes),
// BS one column left.
void carriage_return(std::string& out);
void next_line(std::string& out);
void backspace(std::string& out);
// What the terminal is to show for attr; from is the rendition it is in now,
// or null when that is unknown. Sends only the colours that change, or a
// reset when that is shorter.
void select_attribute(std::string& out, const std::uint16_t* from, std::uint16_t to);
// For a terminal without colours: reverse video, or the default rendition.
void select_reverse(std::string& out, bool reverse);
// Erases take the background of the current rendition (back colour erase)
// and do not move the cursor.
void erase_display(std::string& out);                // the whole screen
void erase_below(std::string& out);                  // from the cursor to the end of the screen
void erase_line_right(std::string& out);             // from the cursor to the end of its row
void erase_characters(std::string& out, int count);  // count cells from the cursor
// The glyph just written again count more times.
void repeat_last(std::string& out, int count);
void hide_cursor(std::string& out);
void show_cursor(std::string& out);
void autowrap_off(std::string& out);
void autowrap_on(std::string& out);
// The start-up requests in one write: the kitty keyboard flags, the cursor
// position, the terminal's name and version (XTVERSION) and its secondary
// device attributes, then primary device attributes, which nearly every
// terminal answers in order after the others, so that its answer says that
// no other answer is still to come. Then the keypad is switched to application mode,
// which keeps its Enter apart from Ctrl+J. The answers come in with the keys.
void start_queries(std::string& out);
// The keypad in application mode, as the start-up queries leave it.
void application_keypad(std::string& out);
// xterm's modifyOtherKeys mode 2: every key with a modifier as CSI 27;m;code ~.
void modify_other_keys_on(std::string& out);
// Puts modifyOtherKeys back to the terminal's own setting.
extern const std::string_view kModifyOtherKeysReset;
// Pushes flags onto the kitty keyboard flag stack.
void kitty_push(std::string& out, unsigned flags);

}  // namespace platform::terminal::ansi
