// Process faults in the shape of the unhandled-exception filter: one filter
// for the whole process, called on the faulting thread with the fault's
// record and the thread's context, and a few process queries the fault
// handling needs (own memory, start-up information, the stack it runs on).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Exception codes, in the system's STATUS numbering.
inline constexpr std::uint32_t kStatusBreakpoint = 0x80000003u;
inline constexpr std::uint32_t kStatusAccessViolation = 0xC0000005u;
inline constexpr std::uint32_t kStatusIllegalInstruction = 0xC000001Du;
inline constexpr std::uint32_t kStatusArrayBoundsExceeded = 0xC000008Cu;
inline constexpr std::uint32_t kStatusFloatDenormalOperand = 0xC000008Du;
inline constexpr std::uint32_t kStatusFloatDivideByZero = 0xC000008Eu;
inline constexpr std::uint32_t kStatusFloatInexactResult = 0xC000008Fu;
inline constexpr std::uint32_t kStatusFloatInvalidOperation = 0xC0000090u;
inline constexpr std::uint32_t kStatusFloatOverflow = 0xC0000091u;
inline constexpr std::uint32_t kStatusFloatStackCheck = 0xC0000092u;
inline constexpr std::uint32_t kStatusFloatUnderflow = 0xC0000093u;
inline constexpr std::uint32_t kStatusIntegerDivideByZero = 0xC0000094u;
inline constexpr std::uint32_t kStatusIntegerOverflow = 0xC0000095u;
inline constexpr std::uint32_t kStatusPrivilegedInstruction = 0xC0000096u;
inline constexpr std::uint32_t kStatusStackOverflow = 0xC00000FDu;
inline constexpr std::uint32_t kStatusControlCExit = 0xC000013Au;

// Filter verdicts.
inline constexpr std::int32_t kExceptionContinueExecution = -1;
inline constexpr std::int32_t kExceptionContinueSearch = 0;

struct FaultRecord {
  std::uint32_t ExceptionCode;
  const void* ExceptionAddress;  // the faulting instruction
  std::uintptr_t NumberParameters;
  // For an access violation: 0 read, 1 write, 8 execute; then the address
  // that could not be accessed.
  std::uintptr_t ExceptionInformation[2];
};

// The faulting thread's registers that the filter may read and change. A
// filter that continues execution resumes the thread with these values.
struct FaultContext {
  std::uintptr_t Ip;
  std::uintptr_t Sp;
  std::uintptr_t Fp;
  // Which stack Sp lies on: kProgramStack for the program's own stacks (the
  // main stack with its guard area, and the stacks the fault handling runs
  // on), kForeignStack for anything else.
  std::uint32_t SegSs;
};

inline constexpr std::uint32_t kProgramStack = 1;
inline constexpr std::uint32_t kForeignStack = 2;

struct ExceptionPointers {
  FaultRecord* ExceptionRecord;
  FaultContext* ContextRecord;
};

using TopLevelExceptionFilter = std::int32_t (*)(ExceptionPointers* fault);

// Installs filter for every fault nothing else handles (nullptr removes it)
// and returns the filter installed before. Also ends the process by the
// same signal, with the terminal restored, on an interrupt, a termination
// request or a hang-up while a filter is installed.
TopLevelExceptionFilter SetUnhandledExceptionFilter(TopLevelExceptionFilter filter);

// Copies size bytes of the own process's memory at address into buffer
// without faulting; false when any of them cannot be read. *read (if given)
// receives the number of bytes copied.
bool ReadProcessMemory(const void* address, void* buffer, std::size_t size, std::size_t* read);

struct StartupInfo {
  std::uint32_t dwFlags;
  std::uint16_t wShowWindow;
};

inline constexpr std::uint32_t kStartfUseShowWindow = 0x1;
inline constexpr std::uint16_t kSwShowDefault = 10;

void GetStartupInfoA(StartupInfo* info);

// The stack identity (kProgramStack or kForeignStack) of the calling code.
std::uint32_t GetStackSegment();

// The main stack: its top and how far it may grow down (the reserve).
struct StackBounds {
  std::uintptr_t top;
  std::size_t reserve;
};
StackBounds GetMainStackBounds();

}  // namespace platform
