// Code page 866 (DOS Cyrillic): the character each byte shows, and back.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

// The character a console shows for the byte. Bytes below 32 and 127 give
// their glyphs (smileys, arrows, the house), never control characters.
char32_t cp866_to_unicode(std::uint8_t byte);

// The byte for a character, or -1 when code page 866 has none. Control
// characters map to their own byte values.
int unicode_to_cp866(char32_t ch);

}  // namespace platform
