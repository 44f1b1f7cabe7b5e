#include "platform/win32/redirected_input.h"

#include <span>

#include "platform/files.h"
#include "platform/win32/native.h"

namespace platform::win32 {

void RedirectedInput::refill(Handle h) {
  InputRecord decoded[kRecords];
  while (records_.empty() && !ended_) {
    if (byte_pos_ == byte_end_) {
      std::uint32_t got = 0;
      // A broken pipe, a failed read and a read of nothing all end the input.
      if (!ReadFile(h, bytes_, kBytes, &got) || got == 0) {
        ended_ = true;
        return;
      }
      byte_pos_ = 0;
      byte_end_ = got;
    }
    const auto result =
        decoder_.decode(std::span<const std::uint8_t>(bytes_ + byte_pos_, byte_end_ - byte_pos_),
                        std::span<InputRecord>(decoded, kRecords));
    byte_pos_ += result.bytes;
    for (std::size_t i = 0; i < result.records; ++i) records_.push(decoded[i]);
  }
}

// Only a pipe can keep a read waiting; a file has its bytes or its end.
bool RedirectedInput::would_wait(Handle h) {
  HANDLE native = to_native(h);
  if (::GetFileType(native) != FILE_TYPE_PIPE) return false;
  DWORD available = 0;
  // A pipe whose writer has gone fails here; the read then finds the end.
  return ::PeekNamedPipe(native, nullptr, 0, nullptr, &available, nullptr) && available == 0;
}

std::uint32_t RedirectedInput::queued(Handle h) {
  if (records_.empty() && !ended_ && (byte_pos_ < byte_end_ || !would_wait(h))) refill(h);
  return static_cast<std::uint32_t>(records_.size());
}

std::uint32_t RedirectedInput::take(InputRecord* records, std::uint32_t count) {
  std::uint32_t n = 0;
  while (n < count && records_.pop(records[n])) ++n;
  return n;
}

}  // namespace platform::win32
