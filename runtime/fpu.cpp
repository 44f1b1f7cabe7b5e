#include "runtime/fpu.h"

#include "platform/control_words.h"

bool has_sse_support = false;
bool os_supports_sse = false;
bool has_mmx_support = false;
volatile bool sse_check = false;

void SysResetFPU() { platform::fpu_load_control_words(Default8087CW, MXCSR, os_supports_sse); }

void SysInitFPU() { platform::fpu_load_control_words(Default8087CW, MXCSR, os_supports_sse); }

void probe_sse_support() {
  has_sse_support = platform::cpu_has_sse();
  os_supports_sse = false;
  if (has_sse_support) {
    os_supports_sse = true;
    // A system that does not keep the SSE state faults here; the fault
    // filter then clears os_supports_sse and steps over the instruction.
    sse_check = true;
    platform::run_sse_probe_instruction();
    sse_check = false;
  }
  has_mmx_support = platform::cpu_has_mmx();
}
