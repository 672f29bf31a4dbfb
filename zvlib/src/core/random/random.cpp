#include "zv/random.h"

#include <cstdint>

namespace QL51 {

namespace {

const int kShift = 397;
const unsigned kMatrix[2] = {0u, 0x9908B0DFu};
const unsigned kUpperMask = 0x80000000u;
const unsigned kLowerMask = 0x7FFFFFFFu;

}  // namespace

TRandom::TRandom() : mIndex(kStateSize + 1) {
  static const unsigned long kDefaultKey[4] = {0xD4C4CF4Bul, 0x3E2019A7ul, 0xE6489797ul,
                                               0x5746FCB5ul};
  SeedArray(kDefaultKey, 4);
}

void TRandom::Seed(unsigned s) {
  mState[0] = s;
  for (int i = 1; i < kStateSize; ++i) {
    const unsigned prev = mState[i - 1];
    mState[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<unsigned>(i);
  }
  mIndex = kStateSize;
}

void TRandom::SeedArray(const unsigned long* key, unsigned length) {
  // The reference mixing reads key[0] even for an empty key; {0} stands in.
  static const unsigned long kEmptyKey[1] = {0};
  if (key == nullptr || length == 0) {
    key = kEmptyKey;
    length = 1;
  }
  Seed(19650218u);
  int i = 1;
  unsigned j = 0;
  for (unsigned k = (kStateSize > length ? kStateSize : length); k > 0; --k) {
    const unsigned prev = mState[i - 1];
    mState[i] = (mState[i] ^ ((prev ^ (prev >> 30)) * 1664525u)) +
                static_cast<unsigned>(key[j] & 0xFFFFFFFFul) + j;
    ++i;
    ++j;
    if (i >= kStateSize) {
      mState[0] = mState[kStateSize - 1];
      i = 1;
    }
    if (j >= length) j = 0;
  }
  for (int k = kStateSize - 1; k > 0; --k) {
    const unsigned prev = mState[i - 1];
    mState[i] = (mState[i] ^ ((prev ^ (prev >> 30)) * 1566083941u)) - static_cast<unsigned>(i);
    ++i;
    if (i >= kStateSize) {
      mState[0] = mState[kStateSize - 1];
      i = 1;
    }
  }
  mState[0] = 0x80000000u;
}

void TRandom::Regenerate() {
  for (int i = 0; i < kStateSize; ++i) {
    const unsigned y = (mState[i] & kUpperMask) | (mState[(i + 1) % kStateSize] & kLowerMask);
    mState[i] = mState[(i + kShift) % kStateSize] ^ (y >> 1) ^ kMatrix[y & 1u];
  }
  mIndex = 0;
}

unsigned TRandom::Rand32() {
  if (mIndex >= kStateSize) Regenerate();
  unsigned y = mState[mIndex++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

double TRandom::RandDouble() {
  const unsigned a = Rand32() >> 5;
  const unsigned b = Rand32() >> 6;
  return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

int TRandom::RandRange(int lo, int hi) {
  const double span = static_cast<double>(hi) - static_cast<double>(lo) + 1.0;
  // The truncated product alone can pass 2^31 (it nears 2^32 for the whole
  // int range), so the sum is taken in 64 bits; the result itself lies
  // between hi + 1 and lo when hi < lo, and in [lo, hi] otherwise.
  return static_cast<int>(static_cast<int64_t>(RandDouble() * span) + lo);
}

}  // namespace QL51
