#include "streams/textrec.h"

#include <algorithm>

#include "platform/files.h"
#include "streams/stream_driver.h"

TextState Text;

namespace {

void set_line_end(TextRec& t) {
  switch (Text.DefaultTextLineBreakStyle) {
    case 0:
      t.LineEnd[0] = 1;
      t.LineEnd[1] = 10;
      break;
    case 1:
      t.LineEnd[0] = 2;
      t.LineEnd[1] = 13;
      t.LineEnd[2] = 10;
      break;
    case 2:
      t.LineEnd[0] = 1;
      t.LineEnd[1] = 13;
      break;
    default: t.LineEnd[0] = 0; break;
  }
}

bool is_std_handle(std::uint32_t h) {
  return h == Text.StdInputHandle || h == Text.StdOutputHandle || h == Text.StdErrorHandle;
}

bool is_open(const TextRec& t) { return t.Mode == fmInput || t.Mode == fmOutput; }

}  // namespace

TextRec& get_input() { return Text.Input; }
TextRec& get_output() { return Text.Output; }

void Assign(TextRec& t, const ShortString& name) {
  t = TextRec{};
  t.Handle = UnusedHandle;
  t.Mode = fmClosed;
  t.BufSize = kTextBufSize;
  t.BufPtr = t.Buffer;
  t.OpenFunc = FileOpenFunc;
  set_line_end(t);
  std::copy_n(name.data, name.len, t.Name);
}

void OpenText(TextRec& t, std::int32_t mode) {
  if (is_open(t) || t.Mode == fmInOut) {
    Close(t);
  } else if (t.Mode != fmClosed) {
    Text.InOutRes = 102;
    return;
  }
  t.Mode = mode;
  t.BufPos = 0;
  t.BufEnd = 0;
  call_driver(t.OpenFunc, t);
  if (Text.InOutRes != 0) t.Mode = fmClosed;
}

void Reset(TextRec& t) {
  if (Text.InOutRes == 0) OpenText(t, fmInput);
}

void Rewrite(TextRec& t) {
  if (Text.InOutRes == 0) OpenText(t, fmOutput);
}

void Close(TextRec& t) {
  if (Text.InOutRes != 0) return;
  if (!is_open(t)) {
    Text.InOutRes = 103;
    return;
  }
  if (t.Mode == fmOutput) call_driver(t.InOutFunc, t);
  // The process's standard handles outlive every stream on them.
  if (!is_std_handle(t.Handle)) call_driver(t.CloseFunc, t);
  t.Mode = fmClosed;
  t.BufPos = 0;
  t.BufEnd = 0;
}

void Flush(TextRec& t) {
  if (Text.InOutRes != 0) return;
  if (t.Mode == fmOutput) {
    call_driver(t.InOutFunc, t);
  } else {
    Text.InOutRes = t.Mode == fmInput ? 105 : 103;
  }
}

void OpenStdIO(TextRec& t, std::int32_t mode, std::uint32_t handle) {
  Assign(t, ShortString{});
  t.Handle = handle;
  t.Mode = mode;
  t.CloseFunc = FileCloseFunc;
  if (mode == fmInput) {
    t.InOutFunc = FileReadFunc;
  } else {
    t.InOutFunc = FileWriteFunc;
    // A terminal gets every write statement at once; files and pipes get blocks.
    if (Do_IsDevice(handle)) t.FlushFunc = FileWriteFunc;
  }
}

void SysInitStdIO() {
  Text.StdInputHandle = platform::GetStdHandle(platform::kStdInputHandle);
  Text.StdOutputHandle = platform::GetStdHandle(platform::kStdOutputHandle);
  Text.StdErrorHandle = platform::GetStdHandle(platform::kStdErrorHandle);
  OpenStdIO(Text.Input, fmInput, Text.StdInputHandle);
  OpenStdIO(Text.Output, fmOutput, Text.StdOutputHandle);
  OpenStdIO(Text.ErrOutput, fmOutput, Text.StdErrorHandle);
  OpenStdIO(Text.StdOut, fmOutput, Text.StdOutputHandle);
  OpenStdIO(Text.StdErr, fmOutput, Text.StdErrorHandle);
}
