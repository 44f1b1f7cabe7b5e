// The one queue of console input records, as both model backends fill it:
// from the key decoder of a terminal, or a key per byte of a redirected
// input (a file, a pipe, a test's scripted file); and the end of that input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/common/redirected_keys.h"
#include "platform/common/ring_queue.h"
#include "platform/console_input.h"

namespace platform {

class InputQueue {
 public:
  static constexpr std::size_t kCapacity = 4096;
  // The most bytes of a redirected input taken in one read.
  static constexpr std::size_t kReadChunk = 128;

  bool push(const InputRecord& record) { return records_.push(record); }
  bool pop(InputRecord& record) { return records_.pop(record); }
  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  std::size_t room() const { return kCapacity - records_.size(); }

  // No more input will come; the queued records are the last. The error is
  // what a console input call reports after them: kErrorHandleEof at the
  // input's end, the read's own error when the input could not be read.
  void end(std::uint32_t error = kErrorHandleEof) {
    ended_ = true;
    error_ = error;
  }
  bool ended() const { return ended_; }
  std::uint32_t error() const { return error_; }

  // How many bytes of a redirected input one read may take now. A byte makes
  // two records at most, so what such a read gets is always queued whole.
  std::size_t redirected_room() const { return std::min(kReadChunk, room() / 2); }
  // Queues the keys of bytes read from a redirected input.
  void take_redirected(std::span<const std::uint8_t> bytes);

 private:
  RingQueue<InputRecord, kCapacity> records_;
  RedirectedKeyDecoder redirected_;
  bool ended_ = false;
  std::uint32_t error_ = kErrorHandleEof;
};

}  // namespace platform
