/*
 * Keeps scripted files behind handles and plays their reads and writes. A handle is a fixed base
 * plus a slot index, which find undoes; the slot holds the read position, while the FakeFile holds
 * the script, the call counters and the bytes written. A call on a closed file fails before it is
 * counted.
 */
#include "platform/headless/fake_files.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace platform::headless {

Handle FakeFiles::add(testing::FakeFile& file) {
  if (count_ == slots_.size()) return kInvalidHandle;
  slots_[count_] = FakeSlot{&file, 0, 0};
  return kFirstHandle + static_cast<Handle>(count_++);
}

FakeSlot* FakeFiles::find(Handle h) {
  if (h < kFirstHandle || h - kFirstHandle >= count_) return nullptr;
  return &slots_[h - kFirstHandle];
}

// An empty chunk is one read of 0 bytes (an end of input in the middle).
std::uint32_t fake_read(FakeSlot& slot, void* buffer, std::uint32_t count, std::uint32_t* read) {
  testing::FakeFile& file = *slot.file;
  *read = 0;
  if (file.closed) return kErrorInvalidHandle;
  ++file.read_calls;
  if (file.read_error != 0) return file.read_error;
  if (slot.chunk >= file.reads.size()) return file.end_error;
  const std::string& chunk = file.reads[slot.chunk];
  // A chunk "abcde" read with count 3 gives 3 bytes, then 2; the next chunk waits for another
  // call.
  std::size_t n = std::min<std::size_t>(count, chunk.size() - slot.offset);
  std::memcpy(buffer, chunk.data() + slot.offset, n);
  slot.offset += n;
  // An empty chunk meets this at once, so it is spent by its one read.
  if (slot.offset >= chunk.size()) {
    ++slot.chunk;
    slot.offset = 0;
  }
  *read = static_cast<std::uint32_t>(n);
  return 0;
}

std::uint32_t fake_write(testing::FakeFile& file, const void* buffer, std::uint32_t count,
                         std::uint32_t* written) {
  *written = 0;
  if (file.closed) return kErrorInvalidHandle;
  ++file.write_calls;
  if (file.write_error != 0) return file.write_error;
  std::uint32_t n = std::min(count, file.write_limit);
  file.written.append(static_cast<const char*>(buffer), n);
  *written = n;
  return 0;
}

}  // namespace platform::headless
