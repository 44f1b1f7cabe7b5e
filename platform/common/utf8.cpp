#include "platform/common/utf8.h"

namespace platform {

Utf8Decoder::Step Utf8Decoder::start(std::uint8_t byte) {
  low_ = 0x80;
  high_ = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    remaining_ = 1;
    code_point_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    remaining_ = 2;
    code_point_ = byte & 0x0F;
    if (byte == 0xE0) low_ = 0xA0;
    if (byte == 0xED) high_ = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    remaining_ = 3;
    code_point_ = byte & 0x07;
    if (byte == 0xF0) low_ = 0x90;
    if (byte == 0xF4) high_ = 0x8F;
  } else {
    return Step::kInvalid;  // stray continuation, C0, C1 or F5..FF
  }
  return Step::kNeedMore;
}

Utf8Decoder::Step Utf8Decoder::push(std::uint8_t byte) {
  if (remaining_ == 0) {
    if (byte < 0x80) {
      code_point_ = byte;
      return Step::kDone;
    }
    return start(byte);
  }
  if (byte < low_ || byte > high_) {
    remaining_ = 0;
    return Step::kRejected;
  }
  low_ = 0x80;
  high_ = 0xBF;
  code_point_ = (code_point_ << 6) | (byte & 0x3F);
  --remaining_;
  return remaining_ == 0 ? Step::kDone : Step::kNeedMore;
}

int encode_utf8(char32_t ch, char* out) {
  if (ch < 0x80) {
    out[0] = static_cast<char>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<char>(0xC0 | (ch >> 6));
    out[1] = static_cast<char>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (ch >> 12));
    out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (ch >> 18));
  out[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (ch & 0x3F));
  return 4;
}

}  // namespace platform
