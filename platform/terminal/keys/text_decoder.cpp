#include "platform/terminal/keys/text_decoder.h"

namespace platform::terminal {

void TextDecoder::use(const TypedSet* set) {
  set_ = set;
  reset();
}

void TextDecoder::reset() {
  utf8_.reset();
  held_ = 0;
}

TextDecoder::Step TextDecoder::push(std::uint8_t byte) {
  if (set_ == nullptr) {
    const Step step = utf8_.push(byte);
    if (step == Step::kDone) ch_ = utf8_.code_point();
    return step;
  }
  if (set_->single_byte()) {
    ch_ = set_->byte_char(byte);
    return ch_ != 0 ? Step::kDone : Step::kInvalid;
  }
  return push_held(byte);
}

// A byte that cannot continue the character held is not taken: it may
// start the next one.
TextDecoder::Step TextDecoder::push_held(std::uint8_t byte) {
  bytes_[held_++] = byte;
  const Step step = set_->decode(bytes_.data(), held_, ch_);
  if (step == Step::kNeedMore && held_ < kMostBytes) return step;
  const bool first = held_ == 1;
  held_ = 0;
  if (step == Step::kDone) return step;
  return first ? Step::kInvalid : Step::kRejected;
}

}  // namespace platform::terminal
