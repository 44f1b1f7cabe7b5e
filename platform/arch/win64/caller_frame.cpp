// The caller's frame on x64 Windows, by the image's unwind tables. GCC
// places the frame pointer of a routine wherever the unwind format lets it
// (often in the middle of the frame, below the saved registers), so no
// chain of saved frame pointers can be followed; the tables say for each
// routine where its frame pointer points and where the caller's registers
// and return address were saved.
#include <cstdint>

#include "platform/arch/win_stack_limits.h"
#include "platform/frames.h"

namespace platform {

namespace {

constexpr unsigned kRbp = 5;

// The frames the report walks are those of the main stack (after a stack
// overflow the walk itself runs on another, but walks this one).
bool on_main_stack(DWORD64 address) {
  const StackLimits limits = main_stack_limits();
  return address >= limits.low && address < limits.high;
}

// The start of UNWIND_INFO: version and flags, prologue size, number of
// codes, then the frame register (low 4 bits) and its offset from the stack
// pointer in units of 16 bytes (high 4 bits).
struct UnwindInfoHead {
  std::uint8_t version_and_flags;
  std::uint8_t prologue_size;
  std::uint8_t code_count;
  std::uint8_t frame_register_and_offset;
};

}  // namespace

// Only routines whose frame register is rbp are followed: for them the
// stack pointer inside the routine is rbp less the table's offset, and
// from the two the system's unwinder finds the rest. The stack is read only
// inside the main stack.
bool GetCallerFrame(const CallFrame& routine, CallFrame* caller) {
  const auto ip = reinterpret_cast<DWORD64>(routine.address);
  const auto fp = reinterpret_cast<DWORD64>(routine.frame);
  if (ip == 0 || fp == 0 || !on_main_stack(fp)) return false;
  DWORD64 image_base = 0;
  // One byte back, so that a return address after a call that ends its
  // routine is looked up in that routine.
  RUNTIME_FUNCTION* const entry = ::RtlLookupFunctionEntry(ip - 1, &image_base, nullptr);
  if (entry == nullptr) return false;
  const auto* head = reinterpret_cast<const UnwindInfoHead*>(image_base + entry->UnwindData);
  if ((head->frame_register_and_offset & 0x0F) != kRbp) return false;
  CONTEXT context{};
  context.Rip = ip;
  context.Rbp = fp;
  context.Rsp = fp - 16u * (head->frame_register_and_offset >> 4);
  void* handler_data = nullptr;
  DWORD64 establisher = 0;
  ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, image_base, ip, entry, &context, &handler_data,
                     &establisher, nullptr);
  if (context.Rsp <= fp - 16u * (head->frame_register_and_offset >> 4) ||
      !on_main_stack(context.Rsp)) {
    return false;
  }
  caller->address = reinterpret_cast<const void*>(context.Rip);
  caller->frame = reinterpret_cast<void*>(context.Rbp);
  return true;
}

}  // namespace platform
