// Key records from a standard input that is not a console (a pipe or a
// file): its bytes are read as keys, each byte one key and a line end one
// Enter, as the POSIX backend reads a redirected standard input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/common/redirected_keys.h"
#include "platform/common/ring_queue.h"
#include "platform/console_input.h"
#include "platform/types.h"

namespace platform::win32 {

class RedirectedInput {
 public:
  // The records queued, after reading more bytes when none are and bytes
  // can be read without waiting (a pipe whose writer has sent nothing yet
  // gives 0). 0 also once the input has ended (or failed) and everything
  // was taken: ended() then tells.
  std::uint32_t queued(Handle h);
  std::uint32_t take(InputRecord* records, std::uint32_t count);
  bool ended() const { return ended_ && records_.empty(); }

 private:
  static constexpr std::size_t kBytes = 256;
  static constexpr std::size_t kRecords = 64;

  void refill(Handle h);
  static bool would_wait(Handle h);

  RedirectedKeyDecoder decoder_;
  std::uint8_t bytes_[kBytes] = {};
  std::size_t byte_pos_ = 0;
  std::size_t byte_end_ = 0;
  RingQueue<InputRecord, kRecords> records_;
  bool ended_ = false;
};

}  // namespace platform::win32
