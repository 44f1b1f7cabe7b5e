// What sets the emulated terminal apart from libvterm's own kind, applied
// to the program's bytes on their way to the screen: a character set other
// than UTF-8 (single-byte, converted to UTF-8 for libvterm), and no back
// colour erase (an erase in a colour leaves the cells in the default
// colours, as GNU screen's do).
#pragma once

#include <string>
#include <string_view>

namespace e2e {

class TerminalKind {
 public:
  // charset empty: UTF-8. False from ok() when iconv does not know it.
  TerminalKind(const std::string& charset, bool back_colour_erase);
  ~TerminalKind();
  TerminalKind(const TerminalKind&) = delete;
  TerminalKind& operator=(const TerminalKind&) = delete;

  bool ok() const { return ok_; }
  // The bytes as libvterm must see them; an escape sequence cut off at the
  // end is held until the next call.
  std::string to_screen(std::string_view bytes);

 private:
  void text(char byte, std::string& out);
  void sequence(std::string_view seq, std::string& out);

  void* iconv_ = nullptr;
  bool back_colour_erase_;
  bool ok_ = true;
  std::string held_;
  std::string background_ = "49";  // the SGR background in force
};

}  // namespace e2e
