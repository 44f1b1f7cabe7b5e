// Helpers the text-stream files share: calling a driver function and
// looking at the read position.
#pragma once

#include "platform/control_chars.h"
#include "streams/textrec.h"

// Driver functions other than FlushFunc are always installed by a working
// driver; a missing one is skipped rather than called through null.
inline void call_driver(TextFunc f, TextRec& t) {
  if (f != nullptr) f(t);
}

// True when there is no byte at the read position. The buffer bound is
// checked too, so a driver that reports too many bytes cannot make a read
// run past the record.
inline bool read_at_end(const TextRec& t) {
  return t.BufPos >= t.BufEnd || t.BufPos < 0 || t.BufPos >= kTextBufSize;
}

// True when no byte can be taken: the buffer is used up, or the byte at the
// read position is the end-of-input mark.
inline bool read_blocked(const TextRec& t) {
  return read_at_end(t) || (Text.CtrlZMarksEOF && t.Buffer[t.BufPos] == platform::ascii::kSub);
}
