/*
 * Randomize only stores a seed; if RandSeed then differs from OldRandSeed, the next draw rebuilds
 * the MT19937 state in Drill. Each draw tempers one word, and the state is twisted again once its
 * 624 words are used up. Random scales a draw to its bound.
 */
#include "drill/random.h"

#include "platform/process.h"

namespace {

constexpr std::int32_t kStateSize = 624;
constexpr std::int32_t kShift = 397;
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr std::int32_t kNeverSeeded = kMtNeverSeeded;

std::uint32_t twist_word(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
  const std::uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
  return far ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}

void twist() {
  for (std::int32_t k = 0; k < kStateSize; ++k) {
    // The update runs in place and upwards: from k = 227 the far word is one already renewed.
    Drill.mt[k] = twist_word(Drill.mt[k], Drill.mt[(k + 1) % kStateSize],
                             Drill.mt[(k + kShift) % kStateSize]);
  }
  Drill.mti = 0;
}

std::uint32_t temper(std::uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

}  // namespace

void Randomize() { Drill.RandSeed = platform::GetTickCount(); }

void sgenrand_MT19937(std::uint32_t s) {
  Drill.mt[0] = s;
  for (std::int32_t i = 1; i < kStateSize; ++i) {
    Drill.mt[i] =
        1812433253u * (Drill.mt[i - 1] ^ (Drill.mt[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
  }
  Drill.mti = kStateSize;
}

std::uint32_t genrand_MT19937() {
  if (Drill.RandSeed != Drill.OldRandSeed) Drill.mti = kNeverSeeded;
  if (Drill.mti >= kStateSize) {
    if (Drill.mti == kNeverSeeded) {
      sgenrand_MT19937(Drill.RandSeed);
      // Equal seeds afterwards let later draws continue the sequence until RandSeed is changed.
      Drill.RandSeed = ~Drill.RandSeed;
      Drill.OldRandSeed = Drill.RandSeed;
    }
    twist();
  }
  return temper(Drill.mt[Drill.mti++]);
}

std::int32_t Random(std::int32_t l) {
  // A negative bound gives l + 1 to 0: Random(-5) scales by -4 and yields -4 to 0.
  if (l < 0) ++l;
  const std::int64_t u = genrand_MT19937();
  // An arithmetic shift rounds down, also for a negative product.
  return static_cast<std::int32_t>((u * l) >> 32);
}
