// The run-time's state: the pending run-time error, the faults the filter
// has accepted, and the guard of the report's frame walk. Tests put it back
// with `Runtime = {}`.
#pragma once

#include <csetjmp>
#include <cstdint>

inline constexpr int kMaxExceptLevel = 16;

struct RuntimeState {
  std::uint16_t ErrorCode = 0;
  const void* ErrorAddr = nullptr;  // code address; nil when no error is pending
  void* ErrorBase = nullptr;        // call frame in which the error was detected
  std::uint32_t operatingsystem_result = 0;

  // Faults accepted by the filter and not yet handed to the exit path.
  std::uint8_t ExceptLevel = 0;
  const void* ExceptEip[kMaxExceptLevel] = {};
  std::uint8_t ExceptError[kMaxExceptLevel] = {};
  bool ResetFPU[kMaxExceptLevel] = {};

  // While set, a run-time error (a fault while a frame is read) ends the
  // report's frame walk instead of the program.
  std::jmp_buf* frame_walk_guard = nullptr;
};
extern RuntimeState Runtime;
