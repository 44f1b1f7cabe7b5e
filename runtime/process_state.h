// What the entry and the system initialisation record about the process,
// and what the floating-point set-up found: facts of the process, kept
// apart from `Runtime` so that a test that puts back the pending errors
// keeps them. Tests put it back with `Process = {}`.
#pragma once

#include <cstddef>
#include <cstdint>

struct ProcessState {
  const void* stack_top = nullptr;     // the frame of the process entry
  const void* stack_bottom = nullptr;  // lowest address the main stack may reach
  std::size_t stack_length = 0;        // bytes reserved for the main stack
  std::uintptr_t main_instance = 0;
  std::uint16_t cmd_show = 0;  // window-show value from the start-up information
  bool is_console = false;
  // Stack identity recorded at entry; a fault on any other stack is declined.
  std::uint32_t program_stack_segment = 0;

  // Whether the processor has the SSE unit, and whether the operating system
  // keeps its state: only then is MXCSR loaded. The module initialisation
  // clears os_supports_sse; the system initialisation probes again.
  bool has_sse_support = false;
  bool os_supports_sse = false;
  bool has_mmx_support = false;
  // Set while the start-up SSE probe instruction runs.
  volatile bool sse_check = false;
};
extern ProcessState Process;
