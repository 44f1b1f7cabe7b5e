// Helpers for the key decoder tests: the decoder with sinks that keep what
// it hands on (a small record queue, the last answer of each kind), and
// records as compact, printable values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/common/ring_queue.h"
#include "platform/console_input.h"
#include "platform/terminal/keys/key_decoder.h"

namespace key_decoder_test {

using platform::InputRecord;
using platform::terminal::CursorReport;
using platform::terminal::ModeReport;
using platform::terminal::SecondaryAttributes;
using platform::terminal::TerminalVersion;

// A decoder whose records and answers wait here to be taken.
class KeyDecoder final : platform::terminal::KeySink, platform::terminal::AnswerSink {
 public:
  // Room for 32 taps, since a tap is a press and a release.
  static constexpr std::size_t kQueueCapacity = 64;
  static constexpr std::size_t kMaxSequence = platform::terminal::KeyDecoder::kMaxSequence;
  static constexpr std::uint32_t kAnswerWaitMs = platform::terminal::KeyDecoder::kAnswerWaitMs;

  KeyDecoder() = default;
  // The inner decoder is constructed with this object as both of its sinks, so the object must
  // stay where it was made.
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // Returns the number of bytes taken, which decode() compares with the input's length.
  std::size_t feed(std::span<const std::uint8_t> bytes, std::uint32_t now_ms) {
    return decoder_.feed(bytes, now_ms);
  }
  void expire(std::uint32_t now_ms) { decoder_.expire(now_ms); }
  std::optional<std::uint32_t> deadline() const { return decoder_.deadline(); }
  std::size_t held_bytes() const { return decoder_.held_bytes(); }
  void set_kitty_flags(unsigned flags) { decoder_.set_kitty_flags(flags); }
  void set_escape_timeout(std::uint32_t ms) { decoder_.set_escape_timeout(ms); }
  void expect_cursor_report(bool expect) { decoder_.expect_cursor_report(expect); }
  void expect_version_reply(bool expect) { decoder_.expect_version_reply(expect); }
  void set_modify_other_keys(bool on) { decoder_.set_modify_other_keys(on); }
  void expect_answers(bool expect) { decoder_.expect_answers(expect); }
  void set_charset(const platform::terminal::TypedSet* set) { decoder_.set_charset(set); }

  bool pop(InputRecord& record) { return queue_.pop(record); }
  std::size_t queued() const { return queue_.size(); }
  // Answers seen since the last call; each is handed out once.
  std::optional<unsigned> take_kitty_flags() { return std::exchange(kitty_, std::nullopt); }
  std::optional<CursorReport> take_cursor_report() { return std::exchange(cursor_, std::nullopt); }
  // Only the fact of an answer is kept, so two that arrive before a call count as one.
  bool take_device_attributes() { return std::exchange(device_attributes_, false); }
  std::optional<ModeReport> take_mode_report() { return std::exchange(mode_, std::nullopt); }
  std::optional<SecondaryAttributes> take_secondary_attributes() {
    return std::exchange(secondary_, std::nullopt);
  }
  std::optional<TerminalVersion> take_terminal_version() {
    return std::exchange(version_, std::nullopt);
  }

 private:
  // Tells the decoder how many more records fit; key() does no check of its own and counts on this
  // limit being kept.
  std::size_t room() const override { return kQueueCapacity - queue_.size(); }
  void key(const InputRecord& record) override { queue_.push(record); }
  void kitty_flags(unsigned flags) override { kitty_ = flags; }
  void cursor_report(CursorReport at) override { cursor_ = at; }
  void device_attributes() override { device_attributes_ = true; }
  // A later report replaces one not yet taken: after modes 9001 and 2026 in one input,
  // take_mode_report() gives 2026.
  void mode_report(const ModeReport& report) override { mode_ = report; }
  void secondary_attributes(const SecondaryAttributes& a) override { secondary_ = a; }
  void terminal_version(const TerminalVersion& v) override { version_ = v; }

  platform::RingQueue<InputRecord, kQueueCapacity> queue_;
  std::optional<unsigned> kitty_;
  std::optional<CursorReport> cursor_;
  bool device_attributes_ = false;
  std::optional<ModeReport> mode_;
  std::optional<SecondaryAttributes> secondary_;
  std::optional<TerminalVersion> version_;
  // Declared last so that the queue and the answer slots exist before the decoder does and outlive
  // it.
  platform::terminal::KeyDecoder decoder_{*this, *this};
};

constexpr std::uint32_t E = platform::kEnhancedKey;
constexpr std::uint32_t kShift = platform::kShiftPressed;
constexpr std::uint32_t kLCtrl = platform::kLeftCtrlPressed;
constexpr std::uint32_t kRCtrl = platform::kRightCtrlPressed;
constexpr std::uint32_t kLAlt = platform::kLeftAltPressed;
constexpr std::uint32_t kRAlt = platform::kRightAltPressed;
constexpr std::uint32_t kNum = platform::kNumLockOn;
constexpr std::uint32_t kCaps = platform::kCapsLockOn;

// The fields are wide integers so that case tables can list plain numbers and a character prints
// as its code, not as a glyph. Equality covers all five fields, so one differing state bit fails a
// test.
struct Rec {
  bool down;
  int vk;
  int scan;
  int ch;
  std::uint32_t state;
  bool operator==(const Rec&) const = default;
};

// GoogleTest uses this to print mismatches. The state is in hex because it is a set of bits;
// std::dec puts the stream back for the numbers that follow.
inline std::ostream& operator<<(std::ostream& os, const Rec& r) {
  return os << (r.down ? "down" : "up") << " vk=" << r.vk << " scan=" << r.scan << " ch=" << r.ch
            << " state=0x" << std::hex << r.state << std::dec;
}

// Leaves out the event type and the repeat count, which drain() checks instead. Code page 866
// characters are expected as positive numbers, such as 0x86 for Ж.
inline Rec to_rec(const InputRecord& r) {
  return Rec{r.KeyEvent.bKeyDown != 0, r.KeyEvent.wVirtualKeyCode, r.KeyEvent.wVirtualScanCode,
             r.KeyEvent.AsciiChar, r.KeyEvent.dwControlKeyState};
}

// A key from a legacy terminal: its press, then its release.
inline std::vector<Rec> tap(int vk, int scan, int ch, std::uint32_t state = 0) {
  // The release carries the same character and state as the press.
  return {Rec{true, vk, scan, ch, state}, Rec{false, vk, scan, ch, state}};
}

// The left side is taken by value and moved out again, so a chain like tap + tap + enter passes
// one growing vector along.
inline std::vector<Rec> operator+(std::vector<Rec> a, const std::vector<Rec>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Only a view: the characters must outlive the span. A C string converted to string_view ends at
// its first NUL, so such input cannot hold a zero byte.
inline std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Empties the queue, so a second call returns only what was decoded in between.
inline std::vector<Rec> drain(KeyDecoder& decoder) {
  std::vector<Rec> out;
  InputRecord record;
  while (decoder.pop(record)) {
    EXPECT_EQ(record.EventType, platform::kKeyEvent);
    EXPECT_EQ(record.KeyEvent.wRepeatCount, 1);
    out.push_back(to_rec(record));
  }
  return out;
}

// Feeds everything at once at time 0, then lets any held ESC time out.
inline std::vector<Rec> decode(KeyDecoder& decoder, std::string_view s) {
  // The whole input has to be accepted in one call; the queue's 64 places bound the records it may
  // make.
  EXPECT_EQ(decoder.feed(bytes_of(s), 0), s.size());
  // The time counts from the 0 given to feed(), so an escape timeout has to be shorter than 1000
  // ms for a held ESC to come out here.
  decoder.expire(1000);
  return drain(decoder);
}

// A new decoder has no flags set and awaits no reply, so ESC [1;2R reads as Shift+F3 here.
inline std::vector<Rec> decode(std::string_view s) {
  KeyDecoder decoder;
  return decode(decoder, s);
}

}  // namespace key_decoder_test
