// A program that enters through the process entry like the drill and then
// faults on purpose, in the way argv[1] names. Each fault routine lies
// between its begin and end marker lines, which the tests use to check that
// the report's address resolves to it. A kind named "console-<kind>" first
// starts the console as the drill does and waits for one key.
#include <climits>
#include <cstdint>
#include <string_view>

#include "console/crt.h"
#include "program/module_table.h"
#include "runtime/entry.h"
#include "runtime/exitpath.h"
#include "runtime/fault_filter.h"
#include "runtime/sysinit.h"
#include "streams/shortstring.h"
#include "streams/textrec.h"

#define FAULT_ROUTINE [[gnu::noinline]] __attribute__((no_sanitize("address", "undefined")))

namespace {

// begin:intdiv
FAULT_ROUTINE void divide_integer_by_zero() {
  volatile int dividend = 1;
  volatile int divisor = 0;
  volatile int quotient = dividend / divisor;  // faults here
  (void)quotient;
}
// end:intdiv

// begin:intovf
// The one quotient that does not fit. WebAssembly traps on it as a result
// that does not fit; x86 raises the divide error of a division by zero, which
// the fault handling tells apart by the operands.
FAULT_ROUTINE void divide_integer_with_overflow() {
  volatile int dividend = INT_MIN;
  volatile int divisor = -1;
  volatile int quotient = dividend / divisor;  // faults here
  (void)quotient;
}
// end:intovf

// begin:privileged
FAULT_ROUTINE void run_privileged_instruction() {
  volatile int framed = 0;
  (void)framed;
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("hlt");  // faults here
#elif defined(__aarch64__)
  asm volatile("mrs x0, sctlr_el1" : : : "x0");  // faults here
#elif defined(__arm__)
  asm volatile("mrc p15, 0, r0, c1, c0, 0" : : : "r0");  // faults here
#endif
}
// end:privileged

// begin:nullwrite
FAULT_ROUTINE void write_through_null() {
  volatile int* volatile target = nullptr;
  *target = 1;  // faults here
}
// end:nullwrite

// begin:wildwrite
// At the top of the address space: kernel space for a native program,
// beyond the end of a WebAssembly program's memory.
FAULT_ROUTINE void write_out_of_bounds() {
  volatile int* volatile target = reinterpret_cast<int*>(~std::uintptr_t{15});
  *target = 1;  // faults here
}
// end:wildwrite

// begin:nullcall
FAULT_ROUTINE void call_through_null() {
  void (*volatile routine)() = nullptr;
  routine();  // faults at address 0
}
// end:nullcall

volatile bool keep_recursing = true;

// begin:stack
FAULT_ROUTINE int recurse_without_end(int depth) {
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  if (!keep_recursing) return frame[0];
  return recurse_without_end(depth + 1) + frame[0];
}
// end:stack

void overflow_stack() { recurse_without_end(0); }

// begin:fltdiv
FAULT_ROUTINE void divide_double_by_zero() {
  volatile double dividend = 1.0;
  volatile double divisor = 0.0;
  volatile double quotient = dividend / divisor;  // faults here
  (void)quotient;
}
// end:fltdiv

// begin:fltovf
FAULT_ROUTINE void overflow_double() {
  volatile double big = 1e308;
  volatile double product = big * big;  // faults here
  (void)product;
}
// end:fltovf

// begin:x87div
FAULT_ROUTINE void divide_long_double_by_zero() {
  volatile long double dividend = 1.0L;
  volatile long double divisor = 0.0L;
  volatile long double quotient = dividend / divisor;  // faults here
  (void)quotient;
}
// end:x87div

// begin:fltmasked
FAULT_ROUTINE void underflow_and_inexact() {
  // Masked at start-up: no fault, the program goes on.
  volatile double tiny = 1e-308;
  volatile double result = tiny * 1e-100 + 1.0 / 3.0;
  (void)result;
}
// end:fltmasked

// begin:breakpoint
FAULT_ROUTINE void hit_breakpoint() {
  volatile int framed = 0;  // a routine with a frame of its own
  (void)framed;
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("int3");  // faults here
#elif defined(__aarch64__)
  asm volatile("brk #0");                        // faults here
#elif defined(__arm__)
  asm volatile("bkpt #0");                               // faults here
#endif
}
// end:breakpoint

// begin:illegal
FAULT_ROUTINE void run_illegal_instruction() {
  volatile int framed = 0;
  (void)framed;
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("ud2");  // faults here
#elif defined(__aarch64__) || defined(__arm__)
  asm volatile("udf #0");                        // faults here
#else
  __builtin_trap();
#endif
}
// end:illegal

// begin:badframe
// Divides by zero with a frame pointer that leads nowhere: the report's
// frame walk then faults with an access violation on its first read.
FAULT_ROUTINE void fault_with_bad_frame() {
#if defined(__x86_64__)
  asm volatile(
      "movq %%rbp, %%r12\n\t"
      "movq $0x1000, %%rbp\n\t"
      "xorl %%ecx, %%ecx\n\t"
      "movl $1, %%eax\n\t"
      "cltd\n\t"
      "idivl %%ecx\n\t"
      "movq %%r12, %%rbp"
      :
      :
      : "r12", "rax", "rcx", "rdx", "memory");
#endif
}
// end:badframe

// Faults with the stack pointer on a stack that is none of the program's
// own: the filter declines it.
FAULT_ROUTINE void fault_on_foreign_stack() {
#if defined(__x86_64__)
  alignas(16) static unsigned char foreign_stack[64u << 10];
  unsigned char* const top = foreign_stack + sizeof foreign_stack - 64;
  asm volatile(
      "movq %%rsp, %%r12\n\t"
      "movq %0, %%rsp\n\t"
      "movl $1, 0x0\n\t"
      "movq %%r12, %%rsp"
      :
      : "r"(top)
      : "r12", "memory");
#endif
}

// An access violation: WebAssembly's address 0 is memory like any other.
void access_violation() {
#if defined(__wasm__)
  write_out_of_bounds();
#else
  write_through_null();
#endif
}

// Once the filter is removed, a fault is the system's again.
FAULT_ROUTINE void fault_after_removal() {
  Remove_Exception_Handlers();
  access_violation();
}

// With all sixteen slots taken the filter declines the fault.
FAULT_ROUTINE void fault_with_slots_full() {
  Runtime.ExceptLevel = kMaxExceptLevel;
  access_violation();
}

// Blocks on standard input until a signal ends the process.
void wait_for_signal() {
  const char ready[] = "ready\n";
  Do_Write(Text.StdOutputHandle, ready, sizeof ready - 1);
  char byte = 0;
  while (Do_Read(Text.StdInputHandle, &byte, 1) == 1) {
  }
}

void return_to_entry() {}

// An end with an exit code and no run-time error recorded.
constexpr std::uint16_t kPlainHaltCode = 7;
void halt_without_error() { Halt(kPlainHaltCode); }

struct Kind {
  const char* name;
  void (*run)();
};

constexpr Kind kKinds[] = {
    {"intdiv", divide_integer_by_zero},
    {"intovf", divide_integer_with_overflow},
    {"privileged", run_privileged_instruction},
    {"nullwrite", write_through_null},
    {"wildwrite", write_out_of_bounds},
    {"nullcall", call_through_null},
    {"stack", overflow_stack},
    {"fltdiv", divide_double_by_zero},
    {"fltovf", overflow_double},
    {"x87div", divide_long_double_by_zero},
    {"fltmasked", underflow_and_inexact},
    {"breakpoint", hit_breakpoint},
    {"illegal", run_illegal_instruction},
    {"badframe", fault_with_bad_frame},
    {"removed", fault_after_removal},
    {"declined", fault_with_slots_full},
    {"foreign", fault_on_foreign_stack},
    {"wait", wait_for_signal},
    {"return", return_to_entry},
    {"halt", halt_without_error},
};

constexpr std::string_view kConsolePrefix = "console-";
constexpr std::uint8_t kCyan = 3;

void (*chosen)() = nullptr;
bool with_console = false;

// The whole module table, so that the terminal is in key mode, then a line
// in a cyan window: the colours in force when the chosen way out comes are
// not the terminal's own. The key read draws the window and lets the caller
// choose the moment.
void start_console() {
  InitializeModules();
  Window(30, 5, 50, 11);
  TextBackground(kCyan);
  ClrScr();
  write_text_shortstr(0, get_output(), make_shortstring("ready"));
  write_end(get_output());
  char key = 0;
  Do_Read(Text.StdInputHandle, &key, 1);
}

[[gnu::noinline]] void child_main() {
  if (with_console) {
    start_console();
  } else {
    SysInit();
  }
  chosen();
  if (chosen != return_to_entry) Do_Exit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string_view name = argv[1];
  with_console = name.starts_with(kConsolePrefix);
  if (with_console) name.remove_prefix(kConsolePrefix.size());
  for (const Kind& k : kKinds) {
    if (name == k.name) chosen = k.run;
  }
  if (chosen == nullptr) return 2;
  EntryInformation_t info{};
  info.InitFinal = &InitFinal;
  info.PascalMain = child_main;
  Exe_Entry(info);
}
