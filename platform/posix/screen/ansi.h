// Every escape sequence the program sends to a terminal, and the parser of
// the replies it asks for at start (keyboard flags, cursor position).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::posix::ansi {

// SGR 0, DECTCEM show, DECAWM on, numeric keypad: what the terminal is left
// in at exit.
extern const std::string_view kExitReset;
// Puts back the keyboard flags that were in force before kitty_push.
extern const std::string_view kKittyPop;
// The kitty keyboard flags the key decoder wants: disambiguated escape
// codes, press/repeat/release events, every key (modifiers and keypad
// included) as an escape code, with its text.
inline constexpr unsigned kKittyFlags = 27;

void cursor_position(std::string& out, int x, int y);  // 0-based cell
void select_attribute(std::string& out, std::uint16_t attr);
// Erases the whole screen in the current rendition; the cursor stays.
void erase_display(std::string& out);
void hide_cursor(std::string& out);
void show_cursor(std::string& out);
void autowrap_off(std::string& out);
void autowrap_on(std::string& out);
// The start-up requests in one write: the kitty keyboard flags, the cursor
// position, the terminal's name and version (XTVERSION) and its secondary
// device attributes, then primary device attributes, which nearly every
// terminal answers, and in order after the others, so that a terminal that
// ignores the others still ends the wait. Then the keypad is switched to
// application mode, which keeps its Enter apart from Ctrl+J.
void start_queries(std::string& out);
// The keypad in application mode, as the start-up queries leave it.
void application_keypad(std::string& out);
// xterm's modifyOtherKeys mode 2: every key with a modifier as CSI 27;m;code ~.
void modify_other_keys_on(std::string& out);
// Puts modifyOtherKeys back to the terminal's own setting.
extern const std::string_view kModifyOtherKeysReset;
// Pushes flags onto the kitty keyboard flag stack.
void kitty_push(std::string& out, unsigned flags);

struct QueryScan {
  bool done = false;        // the device attributes reply arrived
  bool have_position = false;
  int x = 0;                // 0-based
  int y = 0;
  bool have_kitty_flags = false;  // the terminal speaks the kitty keyboard protocol
  unsigned kitty_flags = 0;
  bool have_version = false;  // the XTVERSION answer: DCS > | version ST
  std::string version;
  bool have_secondary = false;  // the DA2 answer: CSI > kind ; version ; cartridge c
  int secondary[3] = {0, 0, 0};
};

// Scans bytes read after start_queries. Replies are cut out of the buffer;
// whatever is left (keys typed meanwhile) stays in it, in order.
void scan_query_replies(std::string& bytes, QueryScan& scan);

}  // namespace platform::posix::ansi
