// The drill routine: the count of examples, the examples, the results.
//
// Every check must be made in the drill routine's own frame, so that the
// report names the place in it and the frame walk starts there: the helpers
// below are always inlined into it.
#include "drill/drill.h"

#include "console/crt.h"
#include "drill/drill_state.h"
#include "drill/random.h"
#include "drill/texts.h"
#include "runtime/errors.h"
#include "runtime/exitpath.h"
#include "runtime/modules.h"
#include "streams/textrec.h"

DrillState Drill;

#define DRILL_INLINE [[gnu::always_inline]] inline

namespace {

DRILL_INLINE std::int16_t checked_store(std::int32_t value) {
  // Tested while still 32 bits wide: 32768 raises the range error instead of wrapping to -32768.
  if (value < -32768 || value > 32767) RangeError();
  return static_cast<std::int16_t>(value);
}

DRILL_INLINE std::int32_t checked_add(std::int32_t a, std::int32_t b) {
  std::int32_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) OverflowError();
  return sum;
}

DRILL_INLINE std::int32_t checked_mul(std::int32_t a, std::int32_t b) {
  std::int32_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) OverflowError();
  return product;
}

DRILL_INLINE void put(const ShortString& s) {
  write_text_shortstr(0, get_output(), s);
  IOCheck();
}

DRILL_INLINE void put(std::int16_t v) {
  write_text_sint(0, get_output(), v);
  IOCheck();
}

DRILL_INLINE void put_char(std::uint8_t c) {
  write_text_char(0, get_output(), c);
  IOCheck();
}

DRILL_INLINE void end_write() {
  write_end(get_output());
  IOCheck();
}

DRILL_INLINE void end_writeln() {
  writeln_end(get_output());
  IOCheck();
}

// The number is read into 32 bits and the I/O result checked before the range, so a failed read is
// reported as such. The rest of the line is then consumed, to keep it out of the next read.
DRILL_INLINE void read_value(std::int16_t& v) {
  TextRec& in = get_input();
  std::int32_t value = 0;
  read_text_sint(in, value);
  IOCheck();
  v = checked_store(value);
  readln_end(in);
  IOCheck();
}

DRILL_INLINE void wait_enter() {
  readln_end(get_input());
  IOCheck();
}

DRILL_INLINE void ask_count() {
  ClrScr();
  put(kPromptCount);
  end_write();
  read_value(Drill.N);
  GotoXY(22, 14);
  put(kInstruction);
  end_write();
  Randomize();
  Drill.O = 0;
}

DRILL_INLINE void run_example() {
  Window(30, 5, 50, 11);
  // Set before ClrScr, which fills the window with the current attribute.
  TextBackground(kCyan);
  ClrScr();
  Drill.A = checked_store(checked_add(Random(8), 2));
  Drill.B = checked_store(checked_add(Random(8), 2));
  GotoXY(6, 2);
  put(kQuestion);
  end_writeln();
  GotoXY(8, 4);
  put(Drill.A);
  put_char('*');
  put(Drill.B);
  put_char('=');
  end_write();
  read_value(Drill.C);
  GotoXY(8, 6);
  // The product is compared in 32 bits, so it needs no range check of its own.
  if (checked_mul(Drill.A, Drill.B) == Drill.C) {
    put(kRight);
    end_write();
  } else {
    put(kWrong);
    end_write();
    Drill.O = checked_store(checked_add(Drill.O, 1));
  }
  // Holds the verdict on screen until a line is entered; the next example's ClrScr would wipe it.
  wait_enter();
}

// Grades by the absolute number of mistakes, not their share: three wrong out of three still gives
// kGrade3, and a run without examples gives kGrade5.
DRILL_INLINE const ShortString& grade_text(std::int16_t mistakes) {
  if (mistakes == 0) return kGrade5;
  if (mistakes == 1) return kGrade4;
  if (mistakes == 2 || mistakes == 3) return kGrade3;
  return kGrade2;
}

DRILL_INLINE void show_results() {
  // Lies below the example window's rows 5 to 11, so the last example stays visible.
  Window(30, 16, 50, 18);
  TextBackground(kBlue);
  ClrScr();
  put(kMistakes);
  put(Drill.O);
  end_writeln();
  put(grade_text(Drill.O));
  end_write();
  wait_enter();
}

}  // namespace

void drill_main() {
  // Comes first because the module table's last entry, InitCrt, sets the window and opens the
  // streams used from here on.
  InitializeModules();
  ask_count();
  const std::int16_t last = Drill.N;
  Drill.I = 1;
  // A count of zero or less skips straight to the results.
  if (last >= 1) {
    for (;;) {
      run_example();
      // Testing before the increment lets a count of 32767 finish without pushing Drill.I past the
      // 16-bit range.
      if (Drill.I == last) break;
      ++Drill.I;
    }
  }
  show_results();
  Do_Exit();
}
