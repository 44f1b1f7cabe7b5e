// The random source behind the factors: MT19937 seeded from the tick count.
#pragma once

#include <cstdint>

#include "drill/drill_state.h"

void Randomize();
std::int32_t Random(std::int32_t l);
std::uint32_t genrand_MT19937();
void sgenrand_MT19937(std::uint32_t s);
