// The floating-point control words on WebAssembly, which has one
// floating-point mode: round to nearest with every exception masked. It has
// no traps to turn on, so an invalid operation, a division by zero or an
// overflow gives its IEEE result (NaN, an infinity) and no fault; the words
// can only be taken as they are.
#include "platform/control_words.h"

namespace platform {

void fpu_load_control_words(std::uint16_t, std::uint32_t, bool) {}

bool cpu_has_sse() { return false; }
bool cpu_has_mmx() { return false; }
void run_sse_probe_instruction() {}

}  // namespace platform
