// The console calls every backend on the model answers from the console's
// own state: the standard handles it names and the last error it keeps.
#include "platform/files.h"
#include "platform/model/model_console.h"

namespace platform {

Handle GetStdHandle(std::int32_t which) {
  ModelConsole& c = model_console();
  const Handle h = c.std_handle(which);
  if (h == kInvalidHandle) c.set_last_error(kErrorInvalidParameter);
  return h;
}

std::uint32_t GetLastError() { return model_console().last_error(); }

}  // namespace platform
