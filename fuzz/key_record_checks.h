// What every fuzz target of the key input holds a record to: an input that
// breaks it ends the run, so that the fuzzer keeps it.
#pragma once

#include <cstdlib>

#include "platform/console_input.h"

namespace fuzz {

inline void check(bool ok) {
  if (!ok) std::abort();
}

// A key event, pressed or released, once, with no modifier bit but those
// the console defines.
inline void check_record(const platform::InputRecord& r) {
  check(r.EventType == platform::kKeyEvent);
  check(r.KeyEvent.bKeyDown == 0 || r.KeyEvent.bKeyDown == 1);
  check(r.KeyEvent.wRepeatCount == 1);
  check((r.KeyEvent.dwControlKeyState & ~0x1FFu) == 0);
}

}  // namespace fuzz
