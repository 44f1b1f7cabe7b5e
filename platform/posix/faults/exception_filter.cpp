// The fatal signals as faults for the unhandled-exception filter, and the
// ending signals that restore the terminal on their way out.
#include <errno.h>
#include <signal.h>

#include "platform/exceptions.h"
#include "platform/posix/faults/fault_code.h"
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

FaultRecord record_for(int signo, const siginfo_t* info, const void* instruction,
                       const void* ucontext) {
  const auto data = reinterpret_cast<std::uintptr_t>(info->si_addr);
  const bool overflow = signo == SIGSEGV && posix::is_stack_overflow_address(data);
  FaultRecord record{};
  record.ExceptionCode = posix::exception_code_for_signal(signo, info->si_code, overflow);
  record.ExceptionCode =
      posix::processor_exception_code(record.ExceptionCode, signo, info, instruction, ucontext);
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
  const void* instruction = posix::faulting_instruction(signo, info, context, ucontext);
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
