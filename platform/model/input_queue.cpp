/*
 * Turns redirected bytes into queued key records, in parts small enough that two records per byte
 * fit the local array.
 */
#include "platform/model/input_queue.h"

#include <array>

namespace platform {

void InputQueue::take_redirected(std::span<const std::uint8_t> bytes) {
  std::array<InputRecord, 2 * kReadChunk> records;
  while (!bytes.empty()) {
    const std::span<const std::uint8_t> part = bytes.first(std::min(bytes.size(), kReadChunk));
    const RedirectedKeyDecoder::Result r = redirected_.decode(part, records);
    for (std::size_t i = 0; i < r.records; ++i) records_.push(records[i]);
    bytes = bytes.subspan(r.bytes);
    // A decoder that takes no bytes would be given the same part forever.
    if (r.bytes == 0) return;
  }
}

}  // namespace platform
