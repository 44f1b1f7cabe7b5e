// The main stack's bounds as the program finds them on Windows 7 (the
// thread's block and the reserved region) against the call that Windows 8
// brought for them; run under Wine, which has both. Exit code 0 when they
// agree.
#include <cstdio>

#include "platform/arch/win_stack_limits.h"

int main() {
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  ::GetCurrentThreadStackLimits(&low, &high);
  const platform::StackLimits found = platform::main_stack_limits();
  std::printf("system: %#llx to %#llx; found: %#llx to %#llx\n", static_cast<unsigned long long>(low),
              static_cast<unsigned long long>(high), static_cast<unsigned long long>(found.low),
              static_cast<unsigned long long>(found.high));
  return found.low == low && found.high == high && low < high ? 0 : 1;
}
