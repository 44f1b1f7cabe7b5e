// The random source: MT19937 in its reference form, seeded on the first draw
// and again only when the seed changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "drill/random.h"
#include "platform/headless/testing.h"

namespace {

class RandomSource : public ::testing::Test {
 protected:
  void SetUp() override { Drill = {}; }
  void TearDown() override { Drill = {}; }
};

TEST_F(RandomSource, MatchesTheReferenceGeneratorAcrossSeveralTwists) {
  for (const std::uint32_t seed : {5489u, 0u, 1u, 0xFFFFFFFFu, 123456789u}) {
    Drill = {};
    Drill.RandSeed = seed;
    std::mt19937 reference(seed);
    for (int i = 0; i < 1500; ++i) {
      ASSERT_EQ(genrand_MT19937(), reference()) << "seed " << seed << " draw " << i;
    }
    // Seeding complemented the seed and recorded it.
    EXPECT_EQ(Drill.RandSeed, ~seed);
    EXPECT_EQ(Drill.OldRandSeed, ~seed);
  }
}

TEST_F(RandomSource, SeedsWithSgenrandLikeTheReference) {
  sgenrand_MT19937(42);
  EXPECT_EQ(Drill.mti, 624);
  std::mt19937 reference(42);
  // Without a new seed the next draw twists the filled state instead of seeding.
  Drill.RandSeed = Drill.OldRandSeed;
  EXPECT_EQ(genrand_MT19937(), reference());
}

TEST_F(RandomSource, WorkedExampleOfTheDefaultSeed) {
  Drill.RandSeed = 5489;
  std::vector<int> factors;
  for (int i = 0; i < 4; ++i) factors.push_back(Random(8) + 2);
  EXPECT_EQ(factors, (std::vector<int>{8, 3, 9, 8}));
}

TEST_F(RandomSource, FirstDrawSeedsEvenWhenTheSeedEqualsTheOldOne) {
  ASSERT_EQ(Drill.RandSeed, Drill.OldRandSeed);
  std::mt19937 reference(0);
  EXPECT_EQ(genrand_MT19937(), reference());
}

TEST_F(RandomSource, OnlyANewSeedStartsTheSequenceAgain) {
  platform::testing::use_headless({.tick_count = 777});
  Randomize();
  EXPECT_EQ(Drill.RandSeed, 777u);
  const std::uint32_t first = genrand_MT19937();
  const std::uint32_t second = genrand_MT19937();
  EXPECT_NE(first, second);
  Randomize();  // the same tick differs from the complement that seeding left
  EXPECT_EQ(genrand_MT19937(), first);
}

TEST_F(RandomSource, RandomStaysInsideItsBound) {
  Drill.RandSeed = 99;
  struct Case {
    std::int32_t l, low, high;
  };
  // A negative bound gives 0 only for a draw of 0, so its range is checked
  // but not expected to be reached at the top.
  const Case cases[] = {{8, 0, 7},   {1, 0, 0},  {0, 0, 0},
                        {-5, -4, 0}, {-1, 0, 0}, {0x7FFFFFFF, 0, 0x7FFFFFFE}};
  for (const Case& c : cases) {
    std::int32_t seen_low = c.high, seen_high = c.low;
    for (int i = 0; i < 2000; ++i) {
      const std::int32_t r = Random(c.l);
      ASSERT_GE(r, c.low) << c.l;
      ASSERT_LE(r, c.high) << c.l;
      seen_low = std::min(seen_low, r);
      seen_high = std::max(seen_high, r);
    }
    if (c.l == 8) {
      EXPECT_EQ(seen_low, 0);
      EXPECT_EQ(seen_high, 7);
    }
    if (c.l == -5) {
      EXPECT_EQ(seen_low, -4);
    }
  }
}

}  // namespace
