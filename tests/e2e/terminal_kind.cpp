/*
 * Rewrites program output so that libvterm shows what a terminal with another character set, or
 * without back colour erase, would show. to_screen() splits the bytes into plain ones for text()
 * and whole escape sequences for sequence(), both appending to one output string. The unfinished
 * tail and the current background carry over between calls, so output must be passed in the order
 * it was written.
 */
#include "tests/e2e/terminal_kind.h"

#include <iconv.h>

#include <cstdlib>

namespace e2e {
namespace {

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// The length of the escape sequence at s[0] == ESC; 0 when it is cut off.
std::size_t sequence_length(std::string_view s) {
  if (s.size() < 2) return 0;
  if (s[1] != '[') return 2;
  // Starts past the '[', which itself lies in the final-byte range.
  for (std::size_t i = 2; i < s.size(); ++i) {
    if (s[i] >= 0x40 && s[i] <= 0x7E) return i + 1;
  }
  return 0;
}

// The background an SGR leaves, from the one before.
std::string background_after(std::string_view params, std::string background) {
  // "1;44;" sets 44, then its empty last parameter counts as 0 and resets to 49; so does an empty
  // list.
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = std::min(params.find(';', at), params.size());
    const std::string p(params.substr(at, end - at));
    const int n = p.empty() ? 0 : std::atoi(p.c_str());
    if (n == 0 || n == 49) background = "49";
    if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) background = p;
    if (end >= params.size()) return background;
    at = end + 1;
  }
}

}  // namespace

TerminalKind::TerminalKind(const std::string& charset, bool back_colour_erase)
    : back_colour_erase_(back_colour_erase) {
  if (charset.empty()) return;
  const iconv_t cd = iconv_open("UTF-8", charset.c_str());
  ok_ = cd != kNoIconv;
  // Set only on success, so the destructor never closes a failed descriptor.
  if (ok_) iconv_ = cd;
}

TerminalKind::~TerminalKind() {
  if (iconv_) iconv_close(static_cast<iconv_t>(iconv_));
}

std::string TerminalKind::to_screen(std::string_view bytes) {
  // Nothing to convert or track; held_ is never filled in this mode.
  if (!iconv_ && back_colour_erase_) return std::string(bytes);
  std::string in = held_ + std::string(bytes);
  held_.clear();
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    if (in[i] != '\x1b') {
      text(in[i++], out);
      continue;
    }
    const std::size_t len = sequence_length(std::string_view(in).substr(i));
    if (len == 0) {
      held_ = in.substr(i);
      break;
    }
    sequence(std::string_view(in).substr(i, len), out);
    i += len;
  }
  return out;
}

void TerminalKind::text(char byte, std::string& out) {
  if (!iconv_ || static_cast<unsigned char>(byte) < 0x80) {
    out.push_back(byte);
    return;
  }
  char* in = &byte;
  std::size_t in_left = 1;
  char utf8[8];
  char* o = utf8;
  std::size_t out_left = sizeof utf8;
  // Back to the initial state, so each byte converts independently of the one before.
  iconv(static_cast<iconv_t>(iconv_), nullptr, nullptr, nullptr, nullptr);
  if (iconv(static_cast<iconv_t>(iconv_), &in, &in_left, &o, &out_left) ==
      static_cast<size_t>(-1)) {
    out.append("\xef\xbf\xbd");  // a byte that is no character of the set
  } else {
    out.append(utf8, static_cast<std::size_t>(o - utf8));
  }
}

// ED, EL and ECH erase in the default colours without back colour erase.
void TerminalKind::sequence(std::string_view seq, std::string& out) {
  const char final_byte = seq.back();
  // sequence_length() gives at least 2 here, so seq[1] exists.
  if (seq[1] == '[' && final_byte == 'm') {
    background_ = background_after(seq.substr(2, seq.size() - 3), background_);
  }
  const bool erase = seq[1] == '[' && (final_byte == 'J' || final_byte == 'K' || final_byte == 'X');
  if (erase && !back_colour_erase_ && background_ != "49") {
    // With background 44, ESC[K becomes ESC[49m ESC[K ESC[44m, so later text keeps its colour.
    out.append("\x1b[49m").append(seq).append("\x1b[" + background_ + "m");
    return;
  }
  out.append(seq);
}

}  // namespace e2e
