// libFuzzer target for the keys of a redirected standard input (each byte a
// key, LF or CR LF one Enter); built as key_decoder_fuzz is:
//
//   cmake --build build-fuzz --target redirected_keys_fuzz
//   mkdir -p /tmp/redirected_corpus && build-fuzz/fuzz/redirected_keys_fuzz /tmp/redirected_corpus
//
// Invariants: every call takes a byte, makes press and release pairs that fit
// the buffer, and every record is a well-formed key record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/key_record_checks.h"
#include "platform/common/redirected_keys.h"

namespace {

using platform::InputRecord;

using fuzz::check;
using fuzz::check_record;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  platform::RedirectedKeyDecoder d;
  std::array<InputRecord, 16> out{};
  while (!input.empty()) {
    const auto result = d.decode(input, out);
    check(result.bytes > 0 && result.records <= out.size() && result.records % 2 == 0);
    for (std::size_t i = 0; i < result.records; ++i) check_record(out[i]);
    input = input.subspan(result.bytes);
  }
  return 0;
}
