#include "platform/files.h"
#include "streams/textrec.h"

void Errno2InOutRes() {
  using namespace platform;
  const std::uint32_t e = Text.Errno;
  std::uint16_t result = static_cast<std::uint16_t>(e & 0xFFFF);
  if (e >= kErrorWriteProtect && e <= kErrorGenFailure) {
    // The disk and device errors keep their order, moved up to 150..162.
    result = static_cast<std::uint16_t>(e + 131);
  } else if (e == kErrorSharingViolation || e == kErrorDirNotEmpty || e == kErrorAlreadyExists) {
    result = 5;
  } else if (e == kErrorDiskFull) {
    result = 101;
  }
  Text.Errno = 0;
  Text.InOutRes = result;
}
