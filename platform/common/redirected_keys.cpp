#include "platform/common/redirected_keys.h"

#include "platform/common/key_tables.h"

namespace platform {
namespace {

keys::KeyCode byte_key(std::uint8_t byte) {
  if (byte == '\r' || byte == '\n') return keys::kEnter;
  if (byte < 0x20) return keys::kControlBytes[byte];
  if (byte < 0x7F) return keys::ascii_key(byte);
  return keys::KeyCode{0, 0, byte, 0};  // DEL and code page 866 letters: no key known
}

}  // namespace

RedirectedKeyDecoder::Result RedirectedKeyDecoder::decode(std::span<const std::uint8_t> bytes,
                                                          std::span<InputRecord> out) {
  Result result{0, 0};
  for (std::uint8_t byte : bytes) {
    const bool joined_lf = byte == '\n' && after_cr_;
    if (!joined_lf) {
      if (out.size() - result.records < 2) break;
      const keys::KeyCode key = byte_key(byte);
      out[result.records++] = keys::key_record(key, true);
      out[result.records++] = keys::key_record(key, false);
    }
    after_cr_ = byte == '\r';
    ++result.bytes;
  }
  return result;
}

}  // namespace platform
