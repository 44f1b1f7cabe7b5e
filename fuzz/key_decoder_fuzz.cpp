// libFuzzer target for the terminal key decoder (fuzz/CMakeLists.txt builds
// it with clang):
//
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTABLEDRILL_FUZZ=ON -DTABLEDRILL_TESTS=OFF
//   cmake --build build-fuzz --target key_decoder_fuzz
//   mkdir -p /tmp/key_corpus && build-fuzz/fuzz/key_decoder_fuzz -max_len=256 /tmp/key_corpus
//
// A terminal's bytes come in reads of at most 128, and the longest sequence
// the decoder keeps is 64 bytes: 256 bytes of input hold every case.
//
// Input: one setup byte (kitty flags, cursor report awaited), then chunks of
// [time step][length][bytes]. Invariants: every record is a well-formed key
// record, the held sequence stays bounded, feeding a chunk in two pieces at
// the same time gives the same records as feeding it whole, and after the
// timeout nothing but a partial UTF-8 character is held.
//
// Nothing here allocates, sleeps or reads a clock: the time is a number taken
// from the input, and the records of each chunk go to fixed buffers that are
// compared before the next chunk.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/key_record_checks.h"
#include "platform/terminal/keys/key_decoder.h"

namespace {

using platform::InputRecord;
using platform::terminal::CursorReport;
using platform::terminal::ModeReport;
using platform::terminal::SecondaryAttributes;
using platform::terminal::TerminalVersion;

using fuzz::check;
using fuzz::check_record;

bool same(const InputRecord& a, const InputRecord& b) {
  return a.KeyEvent.bKeyDown == b.KeyEvent.bKeyDown &&
         a.KeyEvent.wVirtualKeyCode == b.KeyEvent.wVirtualKeyCode &&
         a.KeyEvent.wVirtualScanCode == b.KeyEvent.wVirtualScanCode &&
         a.KeyEvent.AsciiChar == b.KeyEvent.AsciiChar &&
         a.KeyEvent.dwControlKeyState == b.KeyEvent.dwControlKeyState;
}

// Room for the records of one chunk: at most a few per byte, plus what the
// decoder held from before.
constexpr std::size_t kMostRecords = 8 * 256 + 64;

// The decoder, whose keys go straight into a fixed buffer that outlives it
// (made afresh for each input, it stays small); answers are dropped. The
// sink offers the room of a small queue: the decoder must stop when it is
// full, and the harness empties it whenever the decoder stops.
class Decoder final : platform::terminal::KeySink, platform::terminal::AnswerSink {
 public:
  static constexpr std::size_t kQueueCapacity = 64;
  using Records = std::array<InputRecord, kMostRecords>;
  explicit Decoder(Records& out) : records(out) {}
  platform::terminal::KeyDecoder d{*this, *this};
  Records& records;
  std::size_t size = 0;    // records since the last compare
  std::size_t queued = 0;  // of those, the ones the harness has not emptied

  void empty_queue() { queued = 0; }

 private:
  std::size_t room() const override { return kQueueCapacity - queued; }
  void key(const InputRecord& record) override {
    check(queued < kQueueCapacity);  // the decoder asked for room first
    check_record(record);
    check(size < records.size());
    records[size++] = record;
    ++queued;
  }
  void kitty_flags(unsigned) override {}
  void cursor_report(CursorReport) override {}
  void device_attributes() override {}
  void mode_report(const ModeReport&) override {}
  void secondary_attributes(const SecondaryAttributes&) override {}
  void terminal_version(const TerminalVersion&) override {}
};

// Feeds everything, emptying the queue whenever the decoder stops.
void feed_all(Decoder& decoder, std::span<const std::uint8_t> bytes, std::uint32_t now) {
  while (true) {
    const std::size_t taken = decoder.d.feed(bytes, now);
    check(decoder.d.held_bytes() <= platform::terminal::KeyDecoder::kMaxSequence);
    decoder.empty_queue();
    bytes = bytes.subspan(taken);
    if (bytes.empty()) return;
    check(taken > 0);  // an empty queue always takes a byte
  }
}

// Both decoders have made the same records since the last call.
void compare(Decoder& a, Decoder& b) {
  check(a.size == b.size);
  for (std::size_t i = 0; i < a.size; ++i) check(same(a.records[i], b.records[i]));
  a.size = 0;
  b.size = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::span<const std::uint8_t> input(data, size);
  const std::uint8_t setup = input[0];
  input = input.subspan(1);

  static Decoder::Records whole_records, split_records;
  Decoder whole(whole_records);
  Decoder split(split_records);
  for (Decoder* d : {&whole, &split}) {
    d->d.set_kitty_flags(setup & 0x1F);
    d->d.expect_cursor_report((setup & 0x20) != 0);
  }
  std::uint32_t now = 0xFFFFFF00u;  // crosses the counter's wrap
  while (input.size() >= 2) {
    now += input[0];
    const std::size_t length = std::min<std::size_t>(input[1], input.size() - 2);
    const std::span<const std::uint8_t> chunk = input.subspan(2, length);
    input = input.subspan(2 + length);
    feed_all(whole, chunk, now);
    const std::size_t cut = length == 0 ? 0 : (now * 2654435761u) % (length + 1);
    feed_all(split, chunk.first(cut), now);
    feed_all(split, chunk.subspan(cut), now);
    check(whole.d.deadline() == split.d.deadline());
    compare(whole, split);
  }
  for (Decoder* d : {&whole, &split}) {
    d->d.expire(now + 10'000);
    check(!d->d.deadline().has_value());
    feed_all(*d, {}, now + 10'000);
  }
  compare(whole, split);
  return 0;
}
