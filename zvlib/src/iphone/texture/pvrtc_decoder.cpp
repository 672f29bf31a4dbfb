#include "iphone/texture/pvrtc_decoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace QL51 {

namespace {

bool IsPowerOfTwo(unsigned v) { return v != 0 && (v & (v - 1)) == 0; }

int Expand5(unsigned v) { return static_cast<int>((v << 3) | (v >> 2)); }
int Expand4(unsigned v) { return static_cast<int>((v << 4) | v); }
unsigned Widen4To5(unsigned v) { return (v << 1) | (v >> 3); }
unsigned Widen3To5(unsigned v) { return (v << 2) | (v >> 1); }

// Red, green, blue, alpha in 0..255.
struct TChannels {
  int c[4];
};

// The first colour: opaque RGB 5-5-4, or ARGB 3-4-4-3 when bit 15 is clear.
TChannels ColourA(uint32_t word) {
  if (word & 0x8000u) {
    return {{Expand5((word >> 10) & 31), Expand5((word >> 5) & 31), Expand5(Widen4To5((word >> 1) & 15)), 255}};
  }
  return {{Expand5(Widen4To5((word >> 8) & 15)), Expand5(Widen4To5((word >> 4) & 15)),
           Expand5(Widen3To5((word >> 1) & 7)), Expand4(((word >> 12) & 7) << 1)}};
}

// The second colour: opaque RGB 5-5-5, or ARGB 3-4-4-4 when bit 31 is clear.
TChannels ColourB(uint32_t word) {
  if (word & 0x80000000u) {
    return {{Expand5((word >> 26) & 31), Expand5((word >> 21) & 31), Expand5((word >> 16) & 31), 255}};
  }
  return {{Expand5(Widen4To5((word >> 24) & 15)), Expand5(Widen4To5((word >> 20) & 15)),
           Expand5(Widen4To5((word >> 16) & 15)), Expand4(((word >> 28) & 7) << 1)}};
}

uint32_t Word(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A texel's modulation: the share of the second colour in eighths, and
// whether it is a punched-through (transparent) texel.
struct TModulation {
  uint8_t weight;
  bool punch;
};

const uint8_t kStandardWeights[4] = {0, 3, 5, 8};

}  // namespace

size_t PvrtcLevelSize(unsigned width, unsigned height, bool twoBits) {
  const size_t blocksX = twoBits ? width / 8 : width / 4;
  const size_t blocksY = height / 4;
  return 8 * (blocksX < 2 ? 2 : blocksX) * (blocksY < 2 ? 2 : blocksY);
}

unsigned PvrtcBlockIndex(unsigned x, unsigned y, unsigned blocksX, unsigned blocksY) {
  const unsigned minSide = blocksX < blocksY ? blocksX : blocksY;
  unsigned index = 0;
  unsigned shift = 0;
  for (unsigned bit = 1; bit < minSide; bit <<= 1, shift += 2) {
    if (y & bit) index |= 1u << shift;
    if (x & bit) index |= 1u << (shift + 1);
  }
  return index | ((blocksX > blocksY ? x : y) / minSide) << shift;
}

bool PvrtcDecode(const unsigned char* data, size_t size, unsigned width, unsigned height, bool twoBits,
                 TColor32* out) {
  if (!data || !out || !IsPowerOfTwo(width) || !IsPowerOfTwo(height)) return false;
  if (size < PvrtcLevelSize(width, height, twoBits)) return false;
  const int blockW = twoBits ? 8 : 4;
  const int blockH = 4;
  const int blocksX = std::max(int(width) / blockW, 2);
  const int blocksY = std::max(int(height) / blockH, 2);
  const int gridW = blocksX * blockW;
  const int gridH = blocksY * blockH;

  std::vector<TChannels> colourA(size_t(blocksX) * blocksY);
  std::vector<TChannels> colourB(colourA.size());
  std::vector<TModulation> modulation(size_t(gridW) * gridH);
  // Texels of the 2-bit interpolated mode that take their modulation from
  // their neighbours: 0 none, 1 left and right, 2 above and below, 3 all four.
  std::vector<uint8_t> derived(twoBits ? modulation.size() : 0);

  for (int by = 0; by < blocksY; ++by) {
    for (int bx = 0; bx < blocksX; ++bx) {
      const unsigned char* block = data + size_t(PvrtcBlockIndex(bx, by, blocksX, blocksY)) * 8;
      const uint32_t bits = Word(block);
      const uint32_t colours = Word(block + 4);
      colourA[size_t(by) * blocksX + bx] = ColourA(colours);
      colourB[size_t(by) * blocksX + bx] = ColourB(colours);
      const bool modeFlag = colours & 1;
      for (int j = 0; j < blockH; ++j) {
        for (int i = 0; i < blockW; ++i) {
          TModulation& m = modulation[size_t(by * blockH + j) * gridW + bx * blockW + i];
          m.punch = false;
          if (!twoBits) {
            const unsigned v = (bits >> (2 * (j * 4 + i))) & 3;
            if (modeFlag) {
              m.weight = v == 0 ? 0 : v == 3 ? 8 : 4;
              m.punch = v == 2;
            } else {
              m.weight = kStandardWeights[v];
            }
          } else if (!modeFlag) {
            m.weight = ((bits >> (j * 8 + i)) & 1) ? 8 : 0;
          } else if (((i + j) & 1) == 0) {
            const int k = j * 4 + i / 2;
            unsigned v = (bits >> (2 * k)) & 3;
            // Texels 0 and 10 give up their low bit to the derivation mode.
            if (k == 0 || k == 10) v = (v & 2) | (v >> 1);
            m.weight = kStandardWeights[v];
          } else {
            m.weight = 0;
            derived[size_t(by * blockH + j) * gridW + bx * blockW + i] =
                !(bits & 1) ? 3 : ((bits >> 20) & 1) ? 2 : 1;
          }
        }
      }
    }
  }

  if (twoBits) {
    auto at = [&](int x, int y) {
      return int(modulation[size_t((y + gridH) % gridH) * gridW + (x + gridW) % gridW].weight);
    };
    for (int y = 0; y < gridH; ++y) {
      for (int x = 0; x < gridW; ++x) {
        const uint8_t how = derived[size_t(y) * gridW + x];
        if (!how) continue;
        const int horizontal = at(x - 1, y) + at(x + 1, y);
        const int vertical = at(x, y - 1) + at(x, y + 1);
        const int value = how == 1 ? (horizontal + 1) / 2 : how == 2 ? (vertical + 1) / 2
                                                                      : (horizontal + vertical + 2) / 4;
        modulation[size_t(y) * gridW + x].weight = static_cast<uint8_t>(value);
      }
    }
  }

  const int area = blockW * blockH;
  const int scale = area * 8;
  for (int y = 0; y < int(height); ++y) {
    const int py = y - blockH / 2;
    const int by0 = (py < 0 ? py - blockH + 1 : py) / blockH;
    const int fy = py - by0 * blockH;
    const int row0 = ((by0 % blocksY) + blocksY) % blocksY;
    const int row1 = (row0 + 1) % blocksY;
    for (int x = 0; x < int(width); ++x) {
      const int px = x - blockW / 2;
      const int bx0 = (px < 0 ? px - blockW + 1 : px) / blockW;
      const int fx = px - bx0 * blockW;
      const int col0 = ((bx0 % blocksX) + blocksX) % blocksX;
      const int col1 = (col0 + 1) % blocksX;
      const size_t p = size_t(row0) * blocksX + col0, q = size_t(row0) * blocksX + col1;
      const size_t r = size_t(row1) * blocksX + col0, s = size_t(row1) * blocksX + col1;
      const int wp = (blockW - fx) * (blockH - fy), wq = fx * (blockH - fy);
      const int wr = (blockW - fx) * fy, ws = fx * fy;
      const TModulation m = modulation[size_t(y) * gridW + x];
      int result[4];
      for (int c = 0; c < 4; ++c) {
        const int a = colourA[p].c[c] * wp + colourA[q].c[c] * wq + colourA[r].c[c] * wr + colourA[s].c[c] * ws;
        const int b = colourB[p].c[c] * wp + colourB[q].c[c] * wq + colourB[r].c[c] * wr + colourB[s].c[c] * ws;
        result[c] = (a * (8 - m.weight) + b * m.weight + scale / 2) / scale;
      }
      if (m.punch) result[3] = 0;
      out[size_t(y) * width + x] = TColor32(static_cast<uint8_t>(result[0]), static_cast<uint8_t>(result[1]),
                                            static_cast<uint8_t>(result[2]), static_cast<uint8_t>(result[3]));
    }
  }
  return true;
}

}  // namespace QL51
