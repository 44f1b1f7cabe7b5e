// The backtrace lines of the run-time error report and the frame walk.
#include <csetjmp>
#include <cstdint>

#include "platform/frames.h"
#include "platform/process.h"
#include "runtime/exitpath.h"
#include "runtime/process_state.h"
#include "runtime/runtime_state.h"
#include "streams/textrec.h"

const BackTraceStrFuncType BackTraceStrFunc = SysBackTraceStr;

namespace {

// Where the report's addresses count from. A 32-bit address fits the 8
// digits whole, as the format was made for: it is given as the address the
// linker gave the code, which is the address itself where the image stays
// where it was linked, and what addr2line takes where the system moved it
// (a position-independent program). A 64-bit one does not fit: it is given
// as the offset into the image, the same from run to run and what addr2line
// takes. The module handle is the one the start-up recorded, so that a
// report after a fault inside the loader does not ask the loader.
std::uintptr_t report_origin() {
  const std::uintptr_t module =
      Process.main_instance != 0 ? Process.main_instance : platform::GetModuleHandleA(nullptr);
  if constexpr (sizeof(void*) <= sizeof(std::uint32_t)) {
    return module - platform::GetLinkedImageBase(module);
  }
  return module;
}

}  // namespace

ShortString HexStr(const void* address) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::uint32_t value = 0;
  if (address != nullptr) {
    value = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address) - report_origin());
  }
  ShortString s;
  s.len = 8;
  for (int i = 7; i >= 0; --i) {
    s.data[i] = static_cast<std::uint8_t>(kDigits[value & 0xF]);
    value >>= 4;
  }
  return s;
}

ShortString SysBackTraceStr(const void* address) {
  ShortString s = make_shortstring("  $");
  const ShortString hex = HexStr(address);
  for (std::uint8_t i = 0; i < hex.len; ++i) s.data[s.len++] = hex.data[i];
  return s;
}

namespace {

void walk_frames(TextRec& stream, const void* address, void* frame) {
  platform::CallFrame routine{address, frame};
  std::uintptr_t prev = reinterpret_cast<std::uintptr_t>(frame) - 1;
  int count = 0;
  const bool device = Do_IsDevice(stream.Handle);
  while (reinterpret_cast<std::uintptr_t>(routine.frame) > prev) {
    platform::CallFrame caller{nullptr, nullptr};
    if (!platform::GetCallerFrame(routine, &caller) || caller.address == nullptr) return;
    write_text_shortstr(0, stream, BackTraceStrFunc(caller.address));
    writeln_end(stream);
    if (caller.frame == nullptr) return;
    ++count;
    if ((count > Max_Frame_Dump && device) || count > 256) return;
    prev = reinterpret_cast<std::uintptr_t>(routine.frame);
    routine = caller;
  }
}

}  // namespace

void Dump_Stack(TextRec& stream, void* frame, const void* address) {
  std::jmp_buf guard;
  if (setjmp(guard) == 0) {
    Runtime.frame_walk_guard = &guard;
    walk_frames(stream, address, frame);
  }
  Runtime.frame_walk_guard = nullptr;
}
