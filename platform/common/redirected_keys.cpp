#include "platform/common/redirected_keys.h"

#include "platform/common/key_tables.h"
#include "platform/control_chars.h"

namespace platform {
namespace {

keys::KeyCode byte_key(std::uint8_t byte) {
  if (byte == ascii::kCarriageReturn || byte == ascii::kLineFeed) return keys::kEnter;
  if (byte < 0x20) return keys::kControlBytes[byte];
  if (byte < ascii::kDelete) return keys::ascii_key(byte);
  return keys::KeyCode{0, 0, byte, 0};  // DEL and code page 866 letters: no key known
}

}  // namespace

RedirectedKeyDecoder::Result RedirectedKeyDecoder::decode(std::span<const std::uint8_t> bytes,
                                                          std::span<InputRecord> out) {
  Result result{0, 0};
  for (std::uint8_t byte : bytes) {
    const bool joined_lf = byte == ascii::kLineFeed && after_cr_;
    if (!joined_lf) {
      if (out.size() - result.records < 2) break;
      const keys::KeyCode key = byte_key(byte);
      out[result.records++] = keys::key_record(key, true);
      out[result.records++] = keys::key_record(key, false);
    }
    after_cr_ = byte == ascii::kCarriageReturn;
    ++result.bytes;
  }
  return result;
}

}  // namespace platform
