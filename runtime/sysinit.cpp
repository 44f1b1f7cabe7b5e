#include "runtime/sysinit.h"

#include "platform/exceptions.h"
#include "platform/process.h"
#include "runtime/fpu.h"
#include "runtime/memory.h"
#include "runtime/process_state.h"
#include "streams/textrec.h"

namespace {

void keep_window_show_value() {
  platform::StartupInfo info{};
  platform::GetStartupInfoA(&info);
  Process.cmd_show =
      (info.dwFlags & platform::kStartfUseShowWindow) ? info.wShowWindow : platform::kSwShowDefault;
}

void record_module_and_stack() {
  Process.main_instance = platform::GetModuleHandleA(nullptr);
  const platform::StackBounds bounds = platform::GetMainStackBounds();
  // Without the process entry (a test calling this directly) the stack top
  // is the main stack's own.
  if (Process.stack_top == nullptr) Process.stack_top = reinterpret_cast<const void*>(bounds.top);
  const auto top = reinterpret_cast<std::uintptr_t>(Process.stack_top);
  Process.stack_length = bounds.reserve;
  Process.stack_bottom =
      reinterpret_cast<const void*>(top > Process.stack_length ? top - Process.stack_length : 0);
}

}  // namespace

void SysInit() {
  keep_window_show_value();
  SysResetFPU();
  SysInitFPU();
  record_module_and_stack();
  SysInitMemory();
  probe_sse_support();
  SysResetFPU();
  SysInitFPU();
  SysInitStdIO();
  Text.InOutRes = 0;
  Text.Errno = 0;
}
