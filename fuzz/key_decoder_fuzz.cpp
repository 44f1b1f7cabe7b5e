// libFuzzer target for the terminal key decoder (fuzz/CMakeLists.txt builds it too).
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     fuzz/key_decoder_fuzz.cpp platform/posix/key_decoder.cpp \
//     platform/posix/key_decoder_sequences.cpp platform/posix/key_decoder_kitty.cpp \
//     platform/posix/key_decoder_params.cpp platform/posix/key_decoder_redirected.cpp \
//     platform/posix/key_tables.cpp platform/posix/utf8.cpp platform/cp866.cpp \
//     -o /tmp/key_decoder_fuzz && /tmp/key_decoder_fuzz -max_total_time=60
//
// Input: one setup byte (kitty flags, cursor report awaited), then chunks of
// [time step][length][bytes]. Invariants: every record is a well-formed key
// record, the held sequence stays bounded, feeding a chunk in two pieces at
// the same time gives the same records as feeding it whole, and after the
// timeout nothing but a partial UTF-8 character is held.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/common/redirected_keys.h"
#include "platform/common/ring_queue.h"
#include "platform/posix/keys/key_decoder.h"

namespace {

using platform::InputRecord;
using platform::posix::CursorReport;
using platform::posix::ModeReport;
using platform::posix::SecondaryAttributes;
using platform::posix::TerminalVersion;

// The decoder with a small record queue for its keys; answers are dropped.
class Decoder final : platform::posix::KeySink, platform::posix::AnswerSink {
 public:
  static constexpr std::size_t kQueueCapacity = 64;
  platform::posix::KeyDecoder d{*this, *this};
  platform::RingQueue<InputRecord, kQueueCapacity> queue;

 private:
  std::size_t room() const override { return kQueueCapacity - queue.size(); }
  void key(const InputRecord& record) override { check_room(queue.push(record)); }
  void kitty_flags(unsigned) override {}
  void cursor_report(CursorReport) override {}
  void device_attributes() override {}
  void mode_report(const ModeReport&) override {}
  void secondary_attributes(const SecondaryAttributes&) override {}
  void terminal_version(const TerminalVersion&) override {}
  static void check_room(bool pushed) {
    if (!pushed) std::abort();
  }
};

void check(bool ok) {
  if (!ok) std::abort();
}

void check_record(const InputRecord& r) {
  check(r.EventType == platform::kKeyEvent);
  check(r.KeyEvent.bKeyDown == 0 || r.KeyEvent.bKeyDown == 1);
  check(r.KeyEvent.wRepeatCount == 1);
  check((r.KeyEvent.dwControlKeyState & ~0x1FFu) == 0);
}

bool same(const InputRecord& a, const InputRecord& b) {
  return a.KeyEvent.bKeyDown == b.KeyEvent.bKeyDown &&
         a.KeyEvent.wVirtualKeyCode == b.KeyEvent.wVirtualKeyCode &&
         a.KeyEvent.wVirtualScanCode == b.KeyEvent.wVirtualScanCode &&
         a.KeyEvent.AsciiChar == b.KeyEvent.AsciiChar &&
         a.KeyEvent.dwControlKeyState == b.KeyEvent.dwControlKeyState;
}

// Feeds everything, draining the queue whenever the decoder stops.
void feed_all(Decoder& decoder, std::span<const std::uint8_t> bytes, std::uint32_t now,
              std::vector<InputRecord>& out) {
  while (true) {
    const std::size_t taken = decoder.d.feed(bytes, now);
    check(decoder.d.held_bytes() <= platform::posix::KeyDecoder::kMaxSequence);
    InputRecord r;
    while (decoder.queue.pop(r)) {
      check_record(r);
      out.push_back(r);
    }
    bytes = bytes.subspan(taken);
    if (bytes.empty()) return;
    check(taken > 0);  // an empty queue always takes a byte
  }
}

void fuzz_redirected(std::span<const std::uint8_t> data) {
  platform::RedirectedKeyDecoder d;
  std::array<InputRecord, 16> out{};
  while (!data.empty()) {
    const auto result = d.decode(data, out);
    check(result.bytes > 0 && result.records <= out.size() && result.records % 2 == 0);
    for (std::size_t i = 0; i < result.records; ++i) check_record(out[i]);
    data = data.subspan(result.bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::span<const std::uint8_t> input(data, size);
  fuzz_redirected(input);
  const std::uint8_t setup = input[0];
  input = input.subspan(1);

  Decoder whole;
  Decoder split;
  for (Decoder* d : {&whole, &split}) {
    d->d.set_kitty_flags(setup & 0x1F);
    d->d.expect_cursor_report((setup & 0x20) != 0);
  }
  std::vector<InputRecord> a, b;
  std::uint32_t now = 0xFFFFFF00u;  // crosses the counter's wrap
  while (input.size() >= 2) {
    now += input[0];
    const std::size_t length = std::min<std::size_t>(input[1], input.size() - 2);
    const std::span<const std::uint8_t> chunk = input.subspan(2, length);
    input = input.subspan(2 + length);
    feed_all(whole, chunk, now, a);
    const std::size_t cut = length == 0 ? 0 : (now * 2654435761u) % (length + 1);
    feed_all(split, chunk.first(cut), now, b);
    feed_all(split, chunk.subspan(cut), now, b);
    check(whole.d.deadline() == split.d.deadline());
  }
  for (Decoder* d : {&whole, &split}) {
    d->d.expire(now + 10'000);
    check(!d->d.deadline().has_value());
    feed_all(*d, {}, now + 10'000, d == &whole ? a : b);
  }
  check(a.size() == b.size());
  for (std::size_t i = 0; i < a.size(); ++i) check(same(a[i], b[i]));
  return 0;
}
