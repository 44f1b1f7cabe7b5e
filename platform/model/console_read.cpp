/*
 * Builds a console read from queued key records, waiting through the console's own fill_input
 * until a character or the end of input comes.
 */
#include "platform/model/console_read.h"

namespace platform {

bool read_console_keys(ModelConsole& console, void* buffer, std::uint32_t count,
                       std::uint32_t* read_count) {
  auto* bytes = static_cast<char*>(buffer);
  std::uint32_t n = 0;
  InputRecord record{};
  while (n == 0 && count > 0) {
    console.present();
    while (n < count && console.input().pop(record)) {
      const KeyEventRecord& key = record.KeyEvent;
      if (record.EventType == kKeyEvent && key.bKeyDown && key.AsciiChar != 0) {
        bytes[n++] = static_cast<char>(key.AsciiChar);
      }
    }
    // The queue is drained before the end is checked, so keys queued ahead of the end are still
    // delivered.
    if (n > 0 || console.input().ended()) break;
    console.fill_input(InputSource::kConsole, kWaitForInput);
  }
  *read_count = n;
  return true;
}

}  // namespace platform
