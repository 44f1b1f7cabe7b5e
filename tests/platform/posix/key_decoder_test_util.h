// Helpers for the key decoder tests: records as compact, printable values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "platform/console_input.h"
#include "platform/posix/keys/key_decoder.h"

namespace key_decoder_test {

using platform::InputRecord;
using platform::posix::KeyDecoder;

constexpr std::uint32_t E = platform::kEnhancedKey;
constexpr std::uint32_t kShift = platform::kShiftPressed;
constexpr std::uint32_t kLCtrl = platform::kLeftCtrlPressed;
constexpr std::uint32_t kRCtrl = platform::kRightCtrlPressed;
constexpr std::uint32_t kLAlt = platform::kLeftAltPressed;
constexpr std::uint32_t kRAlt = platform::kRightAltPressed;
constexpr std::uint32_t kNum = platform::kNumLockOn;
constexpr std::uint32_t kCaps = platform::kCapsLockOn;

// Leaves out the event type and repeat count, which drain checks for each record, so expected
// lists hold just what varies between keys.
struct Rec {
  bool down;
  int vk;
  int scan;
  int ch;
  std::uint32_t state;
  bool operator==(const Rec&) const = default;
};

// Lets a failed comparison print fields instead of raw bytes. The stream goes back to decimal
// because several records are printed into it one after another.
inline std::ostream& operator<<(std::ostream& os, const Rec& r) {
  return os << (r.down ? "down" : "up") << " vk=" << r.vk << " scan=" << r.scan << " ch=" << r.ch
            << " state=0x" << std::hex << r.state << std::dec;
}

inline Rec to_rec(const InputRecord& r) {
  return Rec{r.KeyEvent.bKeyDown != 0, r.KeyEvent.wVirtualKeyCode, r.KeyEvent.wVirtualScanCode,
             r.KeyEvent.AsciiChar, r.KeyEvent.dwControlKeyState};
}

// A key from a legacy terminal: its press, then its release.
inline std::vector<Rec> tap(int vk, int scan, int ch, std::uint32_t state = 0) {
  return {Rec{true, vk, scan, ch, state}, Rec{false, vk, scan, ch, state}};
}

inline std::vector<Rec> operator+(std::vector<Rec> a, const std::vector<Rec>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The span borrows the text, which must outlive it. A plain literal ends at its first zero byte,
// so input containing one needs a string_view with an explicit length.
inline std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Empties the decoder's queue, so a second call returns only the keys decoded since the first.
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
  // A smaller count would mean the decoder left bytes unread, and the records below would cover
  // only part of the input.
  EXPECT_EQ(decoder.feed(bytes_of(s), 0), s.size());
  // Must come before drain: keys that a timeout releases are queued here and would otherwise be
  // missing from the result.
  decoder.expire(1000);
  return drain(decoder);
}

// Starts from a new decoder, so no mode or half-read sequence carries over from another case.
inline std::vector<Rec> decode(std::string_view s) {
  KeyDecoder decoder;
  return decode(decoder, s);
}

}  // namespace key_decoder_test
