// The stack identity and the main stack's bounds: the region the system
// reserved for the main thread's stack, and the reserve the image asks for.
#include "platform/win32/stacks.h"

#include "platform/arch/win_stack_limits.h"
#include "platform/exceptions.h"
#include "platform/win32/native.h"

namespace platform::win32 {

namespace {

// After the overflow the report is written on what is left of the stack;
// the system keeps this much back for it.
constexpr ULONG kOverflowRoom = 64u << 10;
// The exit path with the report runs here after a stack overflow.
constexpr std::size_t kOverflowStackSize = 256u << 10;

alignas(64) unsigned char overflow_stack[kOverflowStackSize];

struct MainStack {
  std::uintptr_t low = 0;  // the reserved region's base
  StackBounds bounds{};
  bool known = false;
};

MainStack main_stack;

std::size_t image_stack_reserve() {
  const auto base = reinterpret_cast<const unsigned char*>(::GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return static_cast<std::size_t>(nt->OptionalHeader.SizeOfStackReserve);
}

void ensure_main_stack() {
  if (main_stack.known) return;
  const StackLimits limits = main_stack_limits();
  main_stack.low = limits.low;
  main_stack.bounds.top = limits.high;
  main_stack.bounds.reserve = image_stack_reserve();
  main_stack.known = true;
}

}  // namespace

void prepare_main_stack() {
  ensure_main_stack();
  ULONG room = kOverflowRoom;
  ::SetThreadStackGuarantee(&room);
}

bool on_program_stack(std::uintptr_t sp) {
  ensure_main_stack();
  const auto overflow_low = reinterpret_cast<std::uintptr_t>(overflow_stack);
  return (sp >= main_stack.low && sp <= main_stack.bounds.top) ||
         (sp >= overflow_low && sp <= overflow_low + sizeof overflow_stack);
}

std::uintptr_t overflow_stack_top() {
  const auto end = reinterpret_cast<std::uintptr_t>(overflow_stack + sizeof overflow_stack);
  return (end - 64) & ~std::uintptr_t{15};
}

}  // namespace platform::win32

namespace platform {

StackBounds GetMainStackBounds() {
  win32::ensure_main_stack();
  return win32::main_stack.bounds;
}

std::uint32_t GetStackSegment() {
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return win32::on_program_stack(frame) ? kProgramStack : kForeignStack;
}

}  // namespace platform
