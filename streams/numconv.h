// Conversions between 32-bit integers and their text.
#pragma once

#include <cstdint>

#include "streams/shortstring.h"

ShortString Int_Str(std::int32_t value);
ShortString Int_Str(std::uint32_t value);

struct ValPrefix {
  std::int32_t pos;  // 1-based position of the first digit
  bool negative;
  std::uint8_t base;
};
ValPrefix InitVal(const ShortString& s);

// Returns the value; err is 0 on success, else the 1-based position where
// the conversion stopped (L + 1 when the text ended too early).
std::int32_t val_sint_shortstr(const ShortString& s, std::int32_t& err);
