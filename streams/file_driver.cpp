// The default driver: streams on operating-system handles.
#include <algorithm>

#include "platform/files.h"
#include "streams/textrec.h"

std::int16_t FileOpenFunc(TextRec&) {
  // Streams are only ever opened on handles the process already has, or by
  // the console driver; there is no file system behind a name.
  Text.Errno = platform::kErrorFileNotFound;
  Errno2InOutRes();
  return 0;
}

std::int16_t FileReadFunc(TextRec& t) {
  const auto size = static_cast<std::uint32_t>(std::min(t.BufSize, kTextBufSize));
  const auto got = Do_Read(t.Handle, t.Buffer, size);
  t.BufEnd = static_cast<std::int32_t>(std::min<std::uint32_t>(got, kTextBufSize));
  t.BufPos = 0;
  return 0;
}

std::int16_t FileWriteFunc(TextRec& t) {
  if (t.BufPos <= 0) return 0;
  const auto count = static_cast<std::uint32_t>(std::min(t.BufPos, kTextBufSize));
  if (Do_Write(t.Handle, t.Buffer, count) != count) Text.InOutRes = 101;
  t.BufPos = 0;
  return 0;
}

std::int16_t FileCloseFunc(TextRec& t) {
  Do_Close(t.Handle);
  t.Handle = UnusedHandle;
  return 0;
}
