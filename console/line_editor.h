// The line editor behind a console input stream.
#pragma once

#include <cstdint>

#include "streams/textrec.h"

std::int16_t CrtRead(TextRec& t);
std::int16_t CrtReturn(TextRec& t);
