// The operations of read statements: separators, tokens, numbers, line ends.
#include "platform/control_chars.h"
#include "streams/numconv.h"
#include "streams/stream_driver.h"
#include "streams/textrec.h"

namespace {

using platform::ascii::kCarriageReturn;
using platform::ascii::kLineFeed;
constexpr std::int32_t kTokenLimit = 255;

std::uint8_t current(const TextRec& t) { return t.Buffer[t.BufPos]; }

// Refills a used-up buffer; true when it then holds a byte.
bool refill_if_used_up(TextRec& t) {
  if (read_at_end(t)) call_driver(t.InOutFunc, t);
  return !read_at_end(t);
}

}  // namespace

bool CheckRead(TextRec& t) {
  if (Text.InOutRes != 0) return false;
  if (t.Mode != fmInput) {
    Text.InOutRes = t.Mode == fmOutput ? 104 : 103;
    return false;
  }
  refill_if_used_up(t);
  return true;
}

bool NextChar(TextRec& t, ShortString& s, std::int32_t limit) {
  if (read_blocked(t)) return false;
  if (s.len < limit && s.len < sizeof(s.data)) s.data[s.len++] = current(t);
  ++t.BufPos;
  refill_if_used_up(t);
  return true;
}

bool IgnoreSpaces(TextRec& t) {
  if (read_blocked(t)) return false;
  ShortString discarded;
  while (current(t) <= ' ') {
    NextChar(t, discarded, 0);
    if (read_blocked(t)) break;
  }
  return true;
}

void ReadNumeric(TextRec& t, ShortString& s, std::int32_t limit) {
  do {
    if (!NextChar(t, s, limit) || s.len == limit) return;
  } while (!read_at_end(t) && current(t) > ' ');
}

void read_text_sint(TextRec& t, std::int32_t& value) {
  value = 0;
  if (!CheckRead(t)) return;
  ShortString token;
  if (IgnoreSpaces(t)) {
    // End of input, or the end-of-input mark: no number and no error.
    if (read_blocked(t)) return;
    ReadNumeric(t, token, kTokenLimit);
  }
  if (token.len == 0) return;
  std::int32_t err = 0;
  value = val_sint_shortstr(token, err);
  if (err != 0) Text.InOutRes = 106;
}

void readln_end(TextRec& t) {
  if (!CheckRead(t)) return;
  if (read_at_end(t)) {
    call_driver(t.FlushFunc, t);
    return;
  }
  if (read_blocked(t)) return;
  for (;;) {
    const std::uint8_t c = current(t);
    ++t.BufPos;
    if (c == kLineFeed) return;
    // A CR at the end of the buffer needs the next bytes to see its LF.
    if (!refill_if_used_up(t)) {
      call_driver(t.FlushFunc, t);
      return;
    }
    if (read_blocked(t)) return;
    if (c == kCarriageReturn) {
      if (current(t) == kLineFeed) ++t.BufPos;
      return;
    }
  }
}
