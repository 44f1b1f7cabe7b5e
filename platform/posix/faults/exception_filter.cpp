// The fatal signals as faults for the unhandled-exception filter, and the
// ending signals that restore the terminal on their way out.
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include "platform/exceptions.h"
#include "platform/posix/faults/fault_stacks.h"
#include "platform/posix/faults/signal_codes.h"
#include "platform/posix/faults/signal_context.h"
#include "platform/posix/screen/terminal.h"

namespace platform {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
// Every other signal whose default action ends the process (signal(7):
// "Term" and "Core"), and the real-time ones below, whose default is the
// same: each puts the terminal back on its way out. SIGKILL cannot be
// caught, and SIGPIPE is ignored by the console so that a closed pipe fails
// the write instead.
constexpr int kEndSignals[] = {
    SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGABRT, SIGALRM, SIGUSR1, SIGUSR2,
    SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

// Written only while no handler is installed, read by the handlers; by
// signal number.
TopLevelExceptionFilter current_filter = nullptr;
struct sigaction saved_actions[NSIG];
bool handlers_installed = false;

// The ending signals: the fixed ones, then the real-time ones.
template <typename Action>
void for_each_end_signal(Action action) {
  for (int signo : kEndSignals) action(signo);
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) action(signo);
}

// The way out: everything here is async-signal-safe. The signal stays
// blocked until the handler returns, and is then taken by its default
// action.
void end_by_signal(int signo) {
  posix::terminal_emergency_restore();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signo, &dfl, nullptr);
  raise(signo);
}

const void* faulting_instruction(int signo, const siginfo_t* info, const FaultContext& context,
                                 const void* ucontext) {
#if defined(__x86_64__) || defined(__i386__)
  // int3 reports the instruction after the one-byte breakpoint.
  if (signo == SIGTRAP && info->si_code == SI_KERNEL) {
    return reinterpret_cast<const void*>(context.Ip - 1);
  }
  if (signo == SIGFPE) {
    if (const std::uintptr_t x87 = posix::x87_faulting_instruction(ucontext)) {
      return reinterpret_cast<const void*>(x87);
    }
  }
#else
  (void)signo;
  (void)info;
  (void)ucontext;
#endif
  return reinterpret_cast<const void*>(context.Ip);
}

#if defined(__x86_64__) || defined(__i386__)
constexpr bool kLongMode = sizeof(void*) == 8;

bool read_own_memory(std::uintptr_t address, void* buffer, std::size_t size) {
  return ReadProcessMemory(reinterpret_cast<const void*>(address), buffer, size, nullptr);
}

// The bytes of the instruction at address, up to 15; where the next page
// cannot be read, those up to the end of this one.
std::size_t read_instruction(const void* address, std::uint8_t (&code)[15]) {
  if (ReadProcessMemory(address, code, sizeof code, nullptr)) return sizeof code;
  constexpr std::uintptr_t kPage = 4096;
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  const std::size_t to_page_end = static_cast<std::size_t>(kPage - at % kPage);
  if (to_page_end >= sizeof code || !ReadProcessMemory(address, code, to_page_end, nullptr)) {
    return 0;
  }
  return to_page_end;
}

// The kernel reports a privileged instruction as a general-protection fault
// and a quotient too large as a division by zero: the instruction tells.
std::uint32_t x86_exception_code(std::uint32_t code, int signo, int si_code,
                                 const void* instruction, const void* ucontext) {
  const bool protection = signo == SIGSEGV && si_code == SI_KERNEL;
  const bool division = signo == SIGFPE && si_code == FPE_INTDIV;
  if (!protection && !division) return code;
  std::uint8_t bytes[15];
  const std::size_t size = read_instruction(instruction, bytes);
  if (size == 0) return code;
  if (protection && posix::is_privileged_instruction(bytes, size, kLongMode)) {
    return kStatusPrivilegedInstruction;
  }
  if (division && posix::divides_most_negative_by_minus_one(
                      bytes, size, reinterpret_cast<std::uintptr_t>(instruction),
                      posix::x86_registers(ucontext), kLongMode, read_own_memory)) {
    return kStatusIntegerOverflow;
  }
  return code;
}
#endif

FaultRecord record_for(int signo, const siginfo_t* info, const void* instruction,
                       const void* ucontext) {
  const auto data = reinterpret_cast<std::uintptr_t>(info->si_addr);
  const bool overflow = signo == SIGSEGV && posix::is_stack_overflow_address(data);
  FaultRecord record{};
  record.ExceptionCode = posix::exception_code_for_signal(signo, info->si_code, overflow);
#if defined(__x86_64__) || defined(__i386__)
  record.ExceptionCode =
      x86_exception_code(record.ExceptionCode, signo, info->si_code, instruction, ucontext);
#endif
#if defined(__arm__)
  // 32-bit Arm has no division fault: GCC's division routines raise SIGFPE
  // themselves on a division by zero.
  if (signo == SIGFPE && info->si_code == SI_TKILL && info->si_pid == getpid()) {
    record.ExceptionCode = kStatusIntegerDivideByZero;
  }
#endif
  record.ExceptionAddress = instruction;
  if (signo == SIGSEGV || signo == SIGBUS) {
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = posix::access_kind(ucontext);
    record.ExceptionInformation[1] = data;
  }
  return record;
}

void on_fault(int signo, siginfo_t* info, void* ucontext) {
  const int saved_errno = errno;
  FaultContext context = posix::context_from_ucontext(ucontext);
  context.SegSs = posix::on_program_stack(context.Sp) ? kProgramStack : kForeignStack;
  // The context, too, names the faulting instruction, as for any fault.
  const void* instruction = faulting_instruction(signo, info, context, ucontext);
  context.Ip = reinterpret_cast<std::uintptr_t>(instruction);
  FaultRecord record = record_for(signo, info, instruction, ucontext);
  ExceptionPointers fault{&record, &context};
  const TopLevelExceptionFilter filter = current_filter;
  if (filter != nullptr && filter(&fault) == kExceptionContinueExecution) {
    // The exhausted stack cannot take the hand-over: it resumes on a stack
    // of its own.
    if (record.ExceptionCode == kStatusStackOverflow) context.Sp = posix::overflow_stack_top();
    posix::write_back_context(ucontext, context);
  } else {
    end_by_signal(signo);
  }
  errno = saved_errno;
}

void on_end_signal(int signo) { end_by_signal(signo); }

void install_handlers() {
  posix::prepare_fault_stacks();
  for (int signo : kFaultSignals) {
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(signo, &action, &saved_actions[signo]);
  }
  for_each_end_signal([](int signo) {
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    // One call each: set, and the action found is kept. A signal the
    // program was started to ignore (nohup) is ignored again at once, the
    // rare case that takes a second call.
    sigaction(signo, &action, &saved_actions[signo]);
    if (saved_actions[signo].sa_handler == SIG_IGN) {
      sigaction(signo, &saved_actions[signo], nullptr);
    }
  });
  handlers_installed = true;
}

void remove_handlers() {
  for (int signo : kFaultSignals) sigaction(signo, &saved_actions[signo], nullptr);
  for_each_end_signal([](int signo) { sigaction(signo, &saved_actions[signo], nullptr); });
  handlers_installed = false;
}

}  // namespace

TopLevelExceptionFilter SetUnhandledExceptionFilter(TopLevelExceptionFilter filter) {
  const TopLevelExceptionFilter previous = current_filter;
  if (filter == nullptr && handlers_installed) remove_handlers();
  current_filter = filter;
  if (filter != nullptr && !handlers_installed) install_handlers();
  return previous;
}

}  // namespace platform
