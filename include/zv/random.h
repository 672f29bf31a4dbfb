// The engine's pseudo-random generator: a Mersenne Twister (MT19937) whose
// words match the reference generator's for the same seed, with a 53-bit
// real in [0, 1) and an inclusive integer range on top.
#pragma once

namespace QL51 {

class TRandom {
 public:
  static const int kStateSize = 624;

  // Seeded with a fixed array, so default-constructed generators agree.
  TRandom();

  void Seed(unsigned s);
  // Only the low 32 bits of each key word count; an empty key seeds as {0}.
  void SeedArray(const unsigned long* key, unsigned length);

  unsigned Rand32();
  // In [0, 1) with a resolution of 2^-53; takes two words.
  double RandDouble();
  // In [lo, hi] for hi >= lo. For hi < lo the factor turns zero or negative,
  // so results come out in (hi, lo].
  int RandRange(int lo, int hi);

 private:
  void Regenerate();

  unsigned mState[kStateSize];
  int mIndex;
};

}  // namespace QL51
