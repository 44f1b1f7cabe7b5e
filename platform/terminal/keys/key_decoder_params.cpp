/*
 * Parses parameter bytes into a table of numbers where -1 marks an absent value, so lookups can
 * tell an empty parameter from an explicit 0.
 */
#include "platform/terminal/keys/key_decoder_params.h"

namespace platform::terminal {

bool CsiParams::parse(std::span<const std::uint8_t> text) {
  for (auto& field : values_) field.fill(-1);
  count_ = 0;
  if (text.empty()) return true;
  int field = 0;
  int sub = 0;
  count_ = 1;
  for (std::uint8_t byte : text) {
    if (byte == ';') {
      // Returning before count_ grows keeps it within kMaxFields, the bound has() relies on when
      // indexing.
      if (++field >= kMaxFields) return false;
      sub = 0;
      count_ = field + 1;
    } else if (byte == ':') {
      ++sub;
    } else if (byte >= '0' && byte <= '9') {
      if (sub >= kMaxSubs) continue;
      int& value = values_[field][sub];
      // The first digit replaces -1; the check after each digit caps the value at 99,999,999, so
      // int cannot overflow.
      value = (value < 0 ? 0 : value * 10) + (byte - '0');
      if (value > kMaxValue) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool CsiParams::has(int field, int sub) const {
  return field >= 0 && field < count_ && sub >= 0 && sub < kMaxSubs && values_[field][sub] >= 0;
}

int CsiParams::get(int field, int sub, int fallback) const {
  return has(field, sub) ? values_[field][sub] : fallback;
}

}  // namespace platform::terminal
