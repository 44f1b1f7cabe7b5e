// UTF-8 both ways: an incremental decoder (one byte at a time, so a
// character split between two reads is joined) and the encoder.
#pragma once

#include <cstdint>

namespace platform {

class Utf8Decoder {
 public:
  enum class Step {
    kNeedMore,  // a lead or continuation byte was taken
    kDone,      // a whole character is ready in code_point()
    kInvalid,   // the bytes so far are not UTF-8; they are dropped
    kRejected,  // like kInvalid, and this byte was not taken: it starts afresh
  };

  Step push(std::uint8_t byte);
  bool pending() const { return remaining_ != 0; }
  char32_t code_point() const { return code_point_; }
  void reset() { remaining_ = 0; }

 private:
  Step start(std::uint8_t byte);

  char32_t code_point_ = 0;
  int remaining_ = 0;
  // Range of the next continuation byte; narrower after E0, ED, F0 and F4
  // so that overlong forms, surrogates and values past U+10FFFF fail early.
  std::uint8_t low_ = 0x80;
  std::uint8_t high_ = 0xBF;
};

// Writes the UTF-8 form of ch to out; returns the number of bytes (1 to 4).
int encode_utf8(char32_t ch, char* out);

}  // namespace platform
