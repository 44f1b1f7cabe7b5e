/*
 * Falls back to the model's whole area while no valid window is set, and prints bytes through the
 * model.
 */
#include "platform/model/model_console.h"

namespace platform {

SmallRect ModelConsole::visible() const {
  if (visible_.Right >= visible_.Left && visible_.Bottom >= visible_.Top) return visible_;
  // Inclusive corners: an 80 by 25 model gives {0, 0, 79, 24}.
  return {0, 0, static_cast<std::int16_t>(model_.width() - 1),
          static_cast<std::int16_t>(model_.height() - 1)};
}

void ModelConsole::teletype(const char* data, std::uint32_t count, std::uint16_t attr) {
  const Page page = this->page();
  for (std::uint32_t i = 0; i < count; ++i) {
    model_.teletype(static_cast<std::uint8_t>(data[i]), attr, page);
  }
}

}  // namespace platform
