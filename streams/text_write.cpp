// The item operations of write statements and the buffer they fill.
#include <algorithm>
#include <cstring>

#include "streams/numconv.h"
#include "streams/stream_driver.h"
#include "streams/textrec.h"

namespace {

// Hands the full buffer to the driver. A driver that leaves it full would
// make the caller ask again forever; the rest of the text is given up and
// reported as a failed write instead.
bool empty_buffer(TextRec& t) {
  call_driver(t.InOutFunc, t);
  if (t.BufPos >= 0 && t.BufPos < kTextBufSize) return true;
  if (Text.InOutRes == 0) Text.InOutRes = 101;
  return false;
}

// Puts count bytes through the buffer in buffer-sized pieces; fill(dest, n)
// produces the next n bytes.
template <class Fill>
void fill_buffer(TextRec& t, std::int32_t count, Fill fill) {
  if (count <= 0) return;
  std::int32_t room = kTextBufSize - t.BufPos;
  while (count > room) {
    if (room > 0) fill(t.Buffer + t.BufPos, room);
    t.BufPos += std::max(room, 0);
    count -= std::max(room, 0);
    if (!empty_buffer(t)) return;
    room = kTextBufSize - t.BufPos;
  }
  fill(t.Buffer + t.BufPos, count);
  t.BufPos += count;
}

// The result of an item write on a stream that is not open for output.
std::uint16_t not_output_result(const TextRec& t) { return t.Mode == fmInput ? 105 : 103; }

}  // namespace

void WriteBuffer(TextRec& t, const std::uint8_t* bytes, std::int32_t count) {
  fill_buffer(t, count, [&bytes](std::uint8_t* dest, std::int32_t n) {
    std::memcpy(dest, bytes, static_cast<std::size_t>(n));
    bytes += n;
  });
}

void WriteBlanks(TextRec& t, std::int32_t count) {
  fill_buffer(t, count, [](std::uint8_t* dest, std::int32_t n) {
    std::memset(dest, ' ', static_cast<std::size_t>(n));
  });
}

void write_text_shortstr(std::int32_t width, TextRec& t, const ShortString& s) {
  if (Text.InOutRes != 0) return;
  if (t.Mode != fmOutput) {
    Text.InOutRes = not_output_result(t);
    return;
  }
  if (width > s.len) WriteBlanks(t, width - s.len);
  WriteBuffer(t, s.data, s.len);
}

void write_text_sint(std::int32_t width, TextRec& t, std::int32_t value) {
  if (Text.InOutRes != 0) return;
  write_text_shortstr(width, t, Int_Str(value));
}

void write_text_uint(std::int32_t width, TextRec& t, std::uint32_t value) {
  if (Text.InOutRes != 0) return;
  write_text_shortstr(width, t, Int_Str(value));
}

void write_text_char(std::int32_t width, TextRec& t, std::uint8_t c) {
  if (Text.InOutRes != 0) return;
  if (t.Mode != fmOutput) {
    Text.InOutRes = t.Mode == fmClosed ? 103 : 105;
    return;
  }
  if (width > 1) WriteBlanks(t, width - 1);
  // Emptying before the byte goes in lets a character leave the buffer
  // exactly full, like a string does.
  if (t.BufPos >= kTextBufSize && !empty_buffer(t)) return;
  t.Buffer[t.BufPos++] = c;
}

void write_end(TextRec& t) { call_driver(t.FlushFunc, t); }

void writeln_end(TextRec& t) {
  if (Text.InOutRes != 0) return;
  if (t.Mode != fmOutput) {
    Text.InOutRes = not_output_result(t);
    return;
  }
  WriteBuffer(t, t.LineEnd + 1, std::min<std::int32_t>(t.LineEnd[0], 3));
  call_driver(t.FlushFunc, t);
}
