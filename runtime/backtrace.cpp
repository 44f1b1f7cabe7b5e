// The backtrace lines of the run-time error report and the frame walk.
#include <csetjmp>
#include <cstdint>

#include "streams/textrec.h"
#include "runtime/exitpath.h"
#include "runtime/frame_walk.h"
#include "platform/process.h"
#include "runtime/process_state.h"

std::jmp_buf* frame_walk_guard = nullptr;

const BackTraceStrFuncType BackTraceStrFunc = SysBackTraceStr;

ShortString HexStr(const void* address) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // An offset into the image: the same from run to run, and what addr2line
  // takes.
  // The module handle the start-up recorded, so that a report after a fault
  // inside the loader does not ask the loader again.
  const std::uintptr_t base =
      main_instance != 0 ? main_instance : platform::GetModuleHandleA(nullptr);
  std::uint32_t value = 0;
  if (address != nullptr) {
    value = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address) - base);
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

struct SavedFrame {
  const void* addr;
  void* next;
};

// The frames are read raw; a bad one faults and ends the walk through the
// guard.
[[gnu::no_sanitize("address")]] SavedFrame read_frame(void* frame) {
  if (frame == nullptr) return {nullptr, nullptr};
  void* const* saved = static_cast<void* const*>(frame);
  return {saved[1], saved[0]};
}

void walk_frames(TextRec& stream, void* frame) {
  std::uintptr_t prev = reinterpret_cast<std::uintptr_t>(frame) - 1;
  int count = 0;
  const bool device = Do_IsDevice(stream.Handle);
  while (reinterpret_cast<std::uintptr_t>(frame) > prev) {
    const SavedFrame saved = read_frame(frame);
    if (saved.addr == nullptr) return;
    write_text_shortstr(0, stream, BackTraceStrFunc(saved.addr));
    writeln_end(stream);
    if (saved.next == nullptr) return;
    ++count;
    if ((count > Max_Frame_Dump && device) || count > 256) return;
    prev = reinterpret_cast<std::uintptr_t>(frame);
    frame = saved.next;
  }
}

}  // namespace

void Dump_Stack(TextRec& stream, void* frame) {
  std::jmp_buf guard;
  if (setjmp(guard) == 0) {
    frame_walk_guard = &guard;
    walk_frames(stream, frame);
  }
  frame_walk_guard = nullptr;
}
