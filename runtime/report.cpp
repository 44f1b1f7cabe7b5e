#include "runtime/report.h"

#include "runtime/errors.h"
#include "runtime/exitpath.h"
#include "streams/textrec.h"

namespace {

constexpr ShortString kRuntimeError = make_shortstring("Runtime error ");
constexpr ShortString kAt = make_shortstring(" at $");

}  // namespace

// Written past the console driver and without checks: a failed write leaves
// its result pending, the rest of the report then does nothing, and the exit
// goes on.
void write_error_report() {
  TextRec& out = Text.StdOut;
  write_text_shortstr(0, out, kRuntimeError);
  write_text_uint(0, out, Runtime.ErrorCode);
  write_text_shortstr(0, out, kAt);
  write_text_shortstr(0, out, HexStr(Runtime.ErrorAddr));
  writeln_end(out);
  write_text_shortstr(0, out, BackTraceStrFunc(Runtime.ErrorAddr));
  writeln_end(out);
  Dump_Stack(out, Runtime.ErrorBase, Runtime.ErrorAddr);
  writeln_end(out);
}
