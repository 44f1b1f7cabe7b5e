// The parameter string of a control sequence: fields separated by ';', each
// with sub-parameters separated by ':' ("57405;131:3").
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform::terminal {

class CsiParams {
 public:
  static constexpr int kMaxFields = 8;
  static constexpr int kMaxSubs = 4;  // further sub-parameters are ignored
  static constexpr int kMaxValue = 9'999'999;

  // False for a byte other than a digit, ':' or ';', too many fields or a
  // value above kMaxValue: such a sequence is dropped.
  bool parse(std::span<const std::uint8_t> text);

  int count() const { return count_; }
  bool has(int field, int sub = 0) const;
  // The value, or `fallback` where it is absent or empty.
  int get(int field, int sub, int fallback) const;

 private:
  int count_ = 0;
  std::array<std::array<int, kMaxSubs>, kMaxFields> values_{};
};

}  // namespace platform::terminal
