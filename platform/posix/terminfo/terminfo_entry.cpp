// The compiled terminfo entry: a header of six little-endian 16-bit
// counts, the names, the booleans, the numbers (16-bit, or 32-bit in the
// extended-number format), the string offsets and the string table. Only
// the standard capabilities are read; the extended section after the
// string table names none that the renderer uses.
#include <cstddef>

#include "platform/posix/terminfo/terminfo.h"

namespace platform::posix {
namespace {

constexpr int kLegacyMagic = 0432;
constexpr int kNumber32Magic = 01036;
constexpr std::size_t kHeaderBytes = 12;

// Indices of the standard capabilities, in the order of the terminfo
// database's capability list.
constexpr std::size_t kBackColorErase = 28;  // bce
constexpr std::size_t kMaxColors = 13;       // colors
constexpr std::size_t kCursorAddress = 10;   // cup
constexpr std::size_t kEnterReverse = 34;    // rev
constexpr std::size_t kEraseChars = 37;      // ech
constexpr std::size_t kRepeatChar = 121;     // rep

int read16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

std::int32_t read32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) |
                                   (static_cast<std::uint32_t>(b[at + 1]) << 8) |
                                   (static_cast<std::uint32_t>(b[at + 2]) << 16) |
                                   (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

struct Layout {
  std::size_t number_bytes = 2;
  std::size_t bools = 0, bool_count = 0;
  std::size_t numbers = 0, number_count = 0;
  std::size_t offsets = 0, string_count = 0;
  std::size_t table = 0, table_size = 0;
};

// Where each section starts; nothing when a count is negative or a section
// runs past the end of the bytes.
std::optional<Layout> layout_of(std::span<const std::uint8_t> entry) {
  if (entry.size() < kHeaderBytes) return std::nullopt;
  const int magic = read16(entry, 0);
  if (magic != kLegacyMagic && magic != kNumber32Magic) return std::nullopt;
  int counts[5];
  for (std::size_t i = 0; i < 5; ++i) {
    counts[i] = read16(entry, 2 + 2 * i);
    if (counts[i] < 0) return std::nullopt;
  }
  Layout l;
  l.number_bytes = magic == kNumber32Magic ? 4 : 2;
  l.bools = kHeaderBytes + static_cast<std::size_t>(counts[0]);
  l.bool_count = static_cast<std::size_t>(counts[1]);
  // The numbers start on an even byte.
  l.numbers = l.bools + l.bool_count + ((l.bools + l.bool_count) & 1);
  l.number_count = static_cast<std::size_t>(counts[2]);
  l.offsets = l.numbers + l.number_count * l.number_bytes;
  l.string_count = static_cast<std::size_t>(counts[3]);
  l.table = l.offsets + 2 * l.string_count;
  l.table_size = static_cast<std::size_t>(counts[4]);
  if (counts[0] == 0 || l.table + l.table_size > entry.size()) return std::nullopt;
  return l;
}

bool has_string(std::span<const std::uint8_t> entry, const Layout& l, std::size_t index) {
  if (index >= l.string_count) return false;
  const int offset = read16(entry, l.offsets + 2 * index);
  // -1 absent, -2 cancelled.
  if (offset < 0) return false;
  const std::size_t at = static_cast<std::size_t>(offset);
  if (at >= l.table_size || entry[l.table + at] == 0) return false;
  for (std::size_t i = at; i < l.table_size; ++i) {
    if (entry[l.table + i] == 0) return true;
  }
  return false;  // not terminated inside the table
}

}  // namespace

std::optional<TerminalCaps> parse_terminfo(std::span<const std::uint8_t> entry) {
  const std::optional<Layout> l = layout_of(entry);
  if (!l) return std::nullopt;
  TerminalCaps caps;
  caps.back_color_erase = kBackColorErase < l->bool_count && entry[l->bools + kBackColorErase] == 1;
  caps.erase_chars = has_string(entry, *l, kEraseChars);
  caps.repeat_char = has_string(entry, *l, kRepeatChar);
  caps.cursor_address = has_string(entry, *l, kCursorAddress);
  caps.reverse_video = has_string(entry, *l, kEnterReverse);
  caps.colors = 0;
  if (kMaxColors < l->number_count) {
    const std::size_t at = l->numbers + kMaxColors * l->number_bytes;
    const std::int32_t n = l->number_bytes == 4 ? read32(entry, at) : read16(entry, at);
    // Negative: absent or cancelled.
    if (n > 0) caps.colors = n;
  }
  return caps;
}

}  // namespace platform::posix
