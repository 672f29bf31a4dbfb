/*
 * Checks that TRandom yields the same word stream as the standard 32-bit Mersenne Twister, using
 * std::mt19937 for single-word seeds and fixed reference output for array seeds. The remaining
 * tests cover what is derived from those words: the 53-bit fraction and the integer range.
 * Comparisons run two generators in step, so both sides must consume the same number of words.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <set>

#include "zv/random.h"

using QL51::TRandom;

TEST(Random, SingleWordSeedMatchesReference) {
  TRandom rng;
  rng.Seed(5489);
  std::mt19937 reference(5489);
  EXPECT_EQ(rng.Rand32(), 3499211612u);
  // Skips the word already compared with the constant above, so the loop starts at word 1 on both
  // sides.
  reference();
  // Long enough to cross several regenerations of the state.
  for (int i = 1; i < 10000; ++i) ASSERT_EQ(rng.Rand32(), reference()) << "word " << i;

  for (unsigned seed : {0u, 1u, 0xFFFFFFFFu, 19650218u}) {
    // The same object is seeded again after 2000 words, partway through a 624-word state, so
    // leftovers of the old state would show.
    rng.Seed(seed);
    reference.seed(seed);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(rng.Rand32(), reference()) << seed << " word " << i;
  }
}

TEST(Random, ArraySeedMatchesReferenceOutput) {
  const unsigned long key[4] = {0x123, 0x234, 0x345, 0x456};
  TRandom rng;
  rng.SeedArray(key, 4);
  const unsigned expected[] = {1067595299u, 955945823u,  477289528u,  4107218783u, 4228976476u,
                               3344332714u, 3355579695u, 227628506u,  810200273u,  2591290167u};
  for (unsigned want : expected) EXPECT_EQ(rng.Rand32(), want);

  // Only the low 32 bits of a key word count.
  const unsigned long wide[4] = {static_cast<unsigned long>(0xABCD00000123ull), 0x234, 0x345,
                                 0x456};
  TRandom widened;
  widened.SeedArray(wide, 4);
  TRandom plain;
  plain.SeedArray(key, 4);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(widened.Rand32(), plain.Rand32());
}

TEST(Random, DefaultGeneratorsAgreeAndEmptyKeySeedsAsZero) {
  TRandom a, b;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Rand32(), b.Rand32());

  TRandom empty, zero;
  const unsigned long zeroKey[1] = {0};
  empty.SeedArray(nullptr, 0);
  zero.SeedArray(zeroKey, 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(empty.Rand32(), zero.Rand32());
}

TEST(Random, RandDoubleJoinsTwoWordsIntoA53BitFraction) {
  TRandom rng, words;
  rng.Seed(42);
  words.Seed(42);
  for (int i = 0; i < 5000; ++i) {
    const double a = words.Rand32() >> 5;
    const double b = words.Rand32() >> 6;
    const double d = rng.RandDouble();
    // 27 bits of the first word and 26 of the second make 53. The factors are 2^26 and 2^53, so
    // the largest result is (2^53 - 1) / 2^53, just below 1, and doubles hold each value exactly.
    ASSERT_EQ(d, (a * 67108864.0 + b) / 9007199254740992.0);
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    // Every value is a whole multiple of 2^-53.
    const double scaled = d * 9007199254740992.0;
    ASSERT_EQ(scaled, std::floor(scaled));
  }
}

TEST(Random, RandRangeIsInclusive) {
  TRandom rng;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(rng.RandRange(5, 5), 5);
    const int v = rng.RandRange(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 7u) << "both ends must be reachable";

  // An empty range (hi = lo - 1) has a zero factor; below that, results
  // fall at or under lo.
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(rng.RandRange(10, 9), 10);
    // The factor hi - lo + 1 is -9 here, so results run downwards from 10 and stay above hi.
    const int v = rng.RandRange(10, 0);
    EXPECT_LE(v, 10);
    EXPECT_GE(v, 0);
  }
}

TEST(Random, RandRangeOverTheWholeIntRangeStaysInRange) {
  TRandom rng;
  // The scaled product passes 2^31 here: the sum must not overflow.
  bool low = false, high = false, reversedLow = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = rng.RandRange(INT_MIN, INT_MAX);
    low = low || v < 0;
    high = high || v > 0;
    const int r = rng.RandRange(INT_MAX, INT_MIN);
    // The factor is -(2^32 - 2), so even the lowest sum stays above INT_MAX - (2^32 - 2) =
    // -2147483647, and INT_MIN is out of reach.
    ASSERT_GT(r, INT_MIN);
    reversedLow = reversedLow || r < 0;
  }
  EXPECT_TRUE(low && high);
  EXPECT_TRUE(reversedLow);
}
