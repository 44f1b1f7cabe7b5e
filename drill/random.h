// The random source behind the factors: MT19937 seeded from the tick count.
#pragma once

#include <cstdint>

extern std::uint32_t RandSeed;
extern std::uint32_t OldRandSeed;
extern std::uint32_t mt[624];
extern std::int32_t mti;

void Randomize();
std::int32_t Random(std::int32_t l);
std::uint32_t genrand_MT19937();
void sgenrand_MT19937(std::uint32_t s);

// Puts the random source back to its start values (for tests).
void reset_random_state();
