// The drill's state: its variables and its random source. Tests put it back
// with `Drill = {}`.
#pragma once

#include <cstdint>

// mti before the first draw: the generator is seeded then.
inline constexpr std::int32_t kMtNeverSeeded = 625;

struct DrillState {
  std::int16_t A = 0;  // the first factor
  std::int16_t B = 0;  // the second factor
  std::int16_t C = 0;  // the reply
  std::int16_t O = 0;  // the count of wrong replies (the mistakes)
  std::int16_t N = 0;  // the count of examples
  std::int16_t I = 0;  // the number of the example

  // MT19937: the seed taken from the tick count, the seed the state was
  // made from, the state and the next word's index in it.
  std::uint32_t RandSeed = 0;
  std::uint32_t OldRandSeed = 0;
  std::uint32_t mt[624] = {};
  std::int32_t mti = kMtNeverSeeded;
};
extern DrillState Drill;
