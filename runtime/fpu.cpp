#include "runtime/fpu.h"

#include "platform/control_words.h"
#include "runtime/process_state.h"

void SysResetFPU() {
  platform::fpu_load_control_words(Default8087CW, MXCSR, Process.os_supports_sse);
}

void SysInitFPU() {
  platform::fpu_load_control_words(Default8087CW, MXCSR, Process.os_supports_sse);
}

void probe_sse_support() {
  Process.has_sse_support = platform::cpu_has_sse();
  Process.os_supports_sse = false;
  if (Process.has_sse_support) {
    Process.os_supports_sse = true;
    // A system that does not keep the SSE state faults here; the fault
    // filter then clears os_supports_sse and steps over the instruction.
    Process.sse_check = true;
    platform::run_sse_probe_instruction();
    Process.sse_check = false;
  }
  Process.has_mmx_support = platform::cpu_has_mmx();
}
