// The driver functions that bind a text stream to the console.
#include "console/crt.h"
#include "console/line_editor.h"

void AssignCrt(TextRec& t) {
  Assign(t, ShortString{});
  t.OpenFunc = CrtOpen;
}

std::int16_t CrtOpen(TextRec& t) {
  if (t.Mode == fmOutput) {
    t.InOutFunc = CrtWrite;
    t.FlushFunc = CrtWrite;
  } else {
    t.Mode = fmInput;
    t.InOutFunc = CrtRead;
    t.FlushFunc = CrtReturn;
  }
  t.CloseFunc = CrtClose;
  return 0;
}

std::int16_t CrtClose(TextRec& t) {
  t.Mode = fmClosed;
  return 0;
}
