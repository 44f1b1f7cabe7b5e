// The drill's variables.
#pragma once

#include <cstdint>

extern std::int16_t A;
extern std::int16_t B;
extern std::int16_t C;
extern std::int16_t O;
extern std::int16_t N;
extern std::int16_t I;
