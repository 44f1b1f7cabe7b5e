// Which exception code a fatal signal stands for.
#pragma once

#include <cstdint>

namespace platform::posix {

// signo and si_code as the kernel delivered them; stack_overflow when the
// access fault lies in the main stack's guard area.
std::uint32_t exception_code_for_signal(int signo, int si_code, bool stack_overflow);

}  // namespace platform::posix
