// Test helpers for the key reader and the line editor: key records built
// from (virtual key, scan code, character, control-key state), and a guard
// that ends a test that waits for a key nobody will press.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <thread>

#include "platform/console_input.h"
#include "platform/headless/testing.h"

namespace keyboard_test {

struct Key {
  std::uint16_t vk;
  std::uint16_t scan;
  std::uint8_t ch;
  std::uint32_t state;
};

inline constexpr std::uint32_t kEnh = platform::kEnhancedKey;
inline constexpr std::uint32_t kLAlt = platform::kLeftAltPressed;
inline constexpr std::uint32_t kRAlt = platform::kRightAltPressed;
inline constexpr std::uint32_t kLCtrl = platform::kLeftCtrlPressed;
inline constexpr std::uint32_t kRCtrl = platform::kRightCtrlPressed;
inline constexpr std::uint32_t kShift = platform::kShiftPressed;

inline constexpr Key kEnter{13, 28, 13, 0};
inline constexpr Key kKeypadEnter{13, 28, 13, kEnh};
inline constexpr Key kShiftEnter{13, 28, 13, kShift};
inline constexpr Key kCtrlEnter{13, 28, 10, kLCtrl};
inline constexpr Key kEscape{27, 1, 27, 0};
inline constexpr Key kBackspace{8, 14, 8, 0};
inline constexpr Key kCtrlS{'S', 31, 19, kLCtrl};
inline constexpr Key kCtrlY{'Y', 21, 25, kLCtrl};
inline constexpr Key kCtrlZ{'Z', 44, 26, kLCtrl};
inline constexpr Key kTab{9, 15, 9, 0};
inline constexpr Key kShiftTab{9, 15, 9, kShift};
inline constexpr Key kHome{36, 71, 0, kEnh};
inline constexpr Key kUp{38, 72, 0, kEnh};
inline constexpr Key kLeft{37, 75, 0, kEnh};
inline constexpr Key kRight{39, 77, 0, kEnh};
inline constexpr Key kEnd{35, 79, 0, kEnh};
inline constexpr Key kDel{46, 83, 0, kEnh};
inline constexpr Key kF1{112, 59, 0, 0};
inline constexpr Key kF11{122, 87, 0, 0};
inline constexpr Key kKeypadSlash{111, 53, '/', kEnh};
inline constexpr Key kKeypadMinus{109, 74, '-', 0};
inline constexpr Key kAltA{'A', 30, 'a', kLAlt};

inline constexpr Key kShiftKey{16, 42, 0, kShift};
inline constexpr Key kCtrlKey{17, 29, 0, kLCtrl};
inline constexpr Key kAltKey{18, 56, 0, kLAlt};
inline constexpr Key kCapsLock{20, 58, 0, 0};
inline constexpr Key kNumLock{144, 69, 0, kEnh};
inline constexpr Key kScrollLock{145, 70, 0, 0};

// A character of the main block (a letter, digit or sign typed without
// modifiers); the scan code does not matter for ordinary characters.
constexpr Key chr(std::uint8_t c) { return {c, 0, c, 0}; }

// A numeric keypad digit (Num Lock on) while the left Alt key is held,
// which reports no character.
constexpr Key alt_keypad(int digit) {
  constexpr std::uint16_t kScans[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  return {static_cast<std::uint16_t>(0x60 + digit), kScans[digit], 0, kLAlt};
}

inline platform::InputRecord record(const Key& k, bool down, std::uint16_t repeat = 1) {
  platform::InputRecord r{};
  r.EventType = platform::kKeyEvent;
  r.KeyEvent.bKeyDown = down ? 1 : 0;
  r.KeyEvent.wRepeatCount = repeat;
  r.KeyEvent.wVirtualKeyCode = k.vk;
  r.KeyEvent.wVirtualScanCode = k.scan;
  r.KeyEvent.AsciiChar = k.ch;
  r.KeyEvent.dwControlKeyState = k.state;
  return r;
}

inline void press(const Key& k) { platform::testing::push_input(record(k, true)); }
inline void release(const Key& k) { platform::testing::push_input(record(k, false)); }

// A press and its release.
inline void tap(const Key& k) {
  press(k);
  release(k);
}

inline void type(std::initializer_list<Key> keys) {
  for (const Key& k : keys) tap(k);
}

inline void type_text(const char* text) {
  for (; *text != '\0'; ++text) tap(chr(static_cast<std::uint8_t>(*text)));
}

// Holds Alt, taps the keypad digits and lets Alt go.
inline void alt_compose(std::initializer_list<int> digits) {
  press(kAltKey);
  for (int d : digits) tap(alt_keypad(d));
  release(Key{18, 56, 0, 0});
}

// Ends the whole test binary when a call under it has not returned in time:
// a line editor waiting for a key that is never queued would otherwise spin
// for ever.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit = std::chrono::seconds(10))
      : thread_([this, limit] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
            std::fputs("watchdog: the key reader waited for input that never came\n", stderr);
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace keyboard_test
