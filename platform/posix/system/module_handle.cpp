// The program's load address: how far it was moved from its linked
// addresses (0 for an image that is not position-independent).
#include <link.h>

#include "platform/process.h"

namespace platform {
namespace {

// The first object dl_iterate_phdr reports is the main program.
int take_first(struct dl_phdr_info* info, std::size_t, void* data) {
  *static_cast<std::uintptr_t*>(data) = static_cast<std::uintptr_t>(info->dlpi_addr);
  return 1;
}

}  // namespace

std::uintptr_t GetModuleHandleA(const char* name) {
  if (name != nullptr) return 0;
  std::uintptr_t bias = 0;
  dl_iterate_phdr(take_first, &bias);
  return bias;
}

std::uintptr_t GetLinkedImageBase(std::uintptr_t) { return 0; }

}  // namespace platform
