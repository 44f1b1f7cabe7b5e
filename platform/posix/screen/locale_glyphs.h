// The glyph table in the terminal's character set: each glyph converted
// once, at start, with the set's own fallback for what it lacks.
#pragma once

#include "platform/posix/charset/charset.h"
#include "platform/terminal/screen/glyph_bytes.h"

namespace platform::posix {

terminal::GlyphBytes glyphs_in(const Charset& charset);

}  // namespace platform::posix
