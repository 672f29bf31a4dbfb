/*
 * Decodes PVRTC textures of 2 or 4 bits per texel into 32-bit pixels. PvrtcDecode works in three
 * passes whose order matters: it unpacks each 8-byte block into two colours and a weight per
 * texel, fills in the weights that the 2-bit format leaves to neighbouring texels, then blends the
 * colours between block centres and mixes the two by weight. Neighbours can lie in another block,
 * so the later passes need all blocks unpacked. The block grid wraps round at its edges, and an
 * image with fewer than two blocks on a side is worked out on a larger grid and cut.
 */
#include "iphone/texture/pvrtc_decoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace QL51 {

namespace {

// These four repeat the top bits in the new low bits, so 0 stays 0 and the highest value stays the
// highest: Expand5(31) = 255, Expand5(16) = 132, Widen4To5(8) = 17, Widen3To5(4) = 18.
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
  // Bit 0 of the word is the block's mode flag, so blue starts at bit 1 and is one bit shorter
  // than in the second colour.
  if (word & 0x8000u) {
    return {{Expand5((word >> 10) & 31), Expand5((word >> 5) & 31), Expand5(Widen4To5((word >> 1) & 15)), 255}};
  }
  // The three alpha bits get a zero below them, so the highest alpha of this form is 7, then 14,
  // then 238, and not 255.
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

// At least two blocks count per side, so a 4x4 level at 4 bits still takes 8 * 2 * 2 = 32 bytes,
// while 16x8 takes 8 * 4 * 2 = 64.
size_t PvrtcLevelSize(unsigned width, unsigned height, bool twoBits) {
  const size_t blocksX = twoBits ? width / 8 : width / 4;
  const size_t blocksY = height / 4;
  return 8 * (blocksX < 2 ? 2 : blocksX) * (blocksY < 2 ? 2 : blocksY);
}

// Interleaves the bits of y and x, y lowest, as far as the shorter side reaches; what is left of
// the longer side's coordinate goes on top. It relies on sides that are powers of two. In an 8x4
// grid, x = 5 and y = 2 give 2 + 4 = 6 from the interleaved bits and 5 / 4 = 1 shifted by 4, so
// block 22.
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
  // All checks come before the first write, so a false return leaves the output untouched.
  if (!data || !out || !PvrtcSideValid(width) || !PvrtcSideValid(height)) return false;
  if (size < PvrtcLevelSize(width, height, twoBits)) return false;
  const int blockW = twoBits ? 8 : 4;
  const int blockH = 4;
  // The minimum matches PvrtcLevelSize: a 4x4 image at 4 bits is decoded on an 8x8 grid, and the
  // texels outside the image are skipped at the end.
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
            // Two bits per texel, row by row from the low end: i = 1, j = 2 uses bits 18 and 19.
            const unsigned v = (bits >> (2 * (j * 4 + i))) & 3;
            if (modeFlag) {
              // Codes 1 and 2 both mean an even mix of the two colours, but code 2 makes the texel
              // transparent.
              m.weight = v == 0 ? 0 : v == 3 ? 8 : 4;
              m.punch = v == 2;
            } else {
              m.weight = kStandardWeights[v];
            }
          } else if (!modeFlag) {
            // One bit per texel takes one of the two colours whole.
            m.weight = ((bits >> (j * 8 + i)) & 1) ? 8 : 0;
          } else if (((i + j) & 1) == 0) {
            // Only texels with i + j even are stored, four to a row: i = 3, j = 1 gives k = 5,
            // which is bits 10 and 11.
            const int k = j * 4 + i / 2;
            // For those two the high bit is repeated in place of the low one, so their weight is
            // either 0 or 8.
            unsigned v = (bits >> (2 * k)) & 3;
            // Texels 0 and 10 give up their low bit to the derivation mode.
            if (k == 0 || k == 10) v = (v & 2) | (v >> 1);
            m.weight = kStandardWeights[v];
          } else {
            // A placeholder until the second pass. Bit 0 clear asks for all four neighbours;
            // otherwise bit 20 chooses the vertical pair when set and the horizontal pair when
            // clear.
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
      // The grid side is added first because the remainder of a negative number is negative in
      // C++.
      return int(modulation[size_t((y + gridH) % gridH) * gridW + (x + gridW) % gridW].weight);
    };
    // Weights can be replaced in place: derived texels have x + y odd, also across blocks and the
    // wrap since the block sides are even, so the neighbours read here are never derived
    // themselves.
    for (int y = 0; y < gridH; ++y) {
      for (int x = 0; x < gridW; ++x) {
        const uint8_t how = derived[size_t(y) * gridW + x];
        if (!how) continue;
        const int horizontal = at(x - 1, y) + at(x + 1, y);
        const int vertical = at(x, y - 1) + at(x, y + 1);
        // Averages are rounded: neighbours of 8, 3, 5 and 0 give (16 + 2) / 4 = 4.
        const int value = how == 1 ? (horizontal + 1) / 2 : how == 2 ? (vertical + 1) / 2
                                                                      : (horizontal + vertical + 2) / 4;
        modulation[size_t(y) * gridW + x].weight = static_cast<uint8_t>(value);
      }
    }
  }

  // Texels between the centres of four neighbouring blocks share those
  // blocks' colours: walk the grid by such quads, the two colours
  // interpolated down each quad's rows and then along each row.
  const int shift = blockW == 8 ? 8 : 7;  // log2 of the weights' sum times 8
  for (int qy = 0; qy < blocksY; ++qy) {
    const int row1 = (qy + 1) % blocksY;
    for (int qx = 0; qx < blocksX; ++qx) {
      const int col1 = (qx + 1) % blocksX;
      const TChannels* corners[2][4] = {
          {&colourA[size_t(qy) * blocksX + qx], &colourA[size_t(qy) * blocksX + col1],
           &colourA[size_t(row1) * blocksX + qx], &colourA[size_t(row1) * blocksX + col1]},
          {&colourB[size_t(qy) * blocksX + qx], &colourB[size_t(qy) * blocksX + col1],
           &colourB[size_t(row1) * blocksX + qx], &colourB[size_t(row1) * blocksX + col1]}};
      for (int fy = 0; fy < blockH; ++fy) {
        // Quads start at a block's centre, so the last one wraps to the top: with gridH 8, qy = 1
        // covers rows 6, 7, 0 and 1.
        const int y = (qy * blockH + blockH / 2 + fy) % gridH;
        if (y >= int(height)) continue;
        // Per colour and channel: the left and right edges of this row.
        int left[2][4], right[2][4];
        for (int k = 0; k < 2; ++k) {
          for (int c = 0; c < 4; ++c) {
            // Left multiplied by blockH, so no precision is lost before the single shift at the
            // end.
            left[k][c] = corners[k][0]->c[c] * (blockH - fy) + corners[k][2]->c[c] * fy;
            right[k][c] = corners[k][1]->c[c] * (blockH - fy) + corners[k][3]->c[c] * fy;
          }
        }
        const TModulation* modRow = &modulation[size_t(y) * gridW];
        TColor32* outRow = out + size_t(y) * width;
        const int xStart = qx * blockW + blockW / 2;
        for (int fx = 0; fx < blockW; ++fx) {
          int x = xStart + fx;
          // One subtraction is enough, as a quad passes the grid's edge by less than half a block.
          if (x >= gridW) x -= gridW;
          if (x >= int(width)) continue;
          const TModulation m = modRow[x];
          // The four factors add up to 8 * blockW. At 4 bits with weight 3 and fx = 1 they are 15,
          // 9, 5 and 3, together 32; times the 4 from the rows that makes 128, which the shift by
          // 7 divides out.
          const int wa = (8 - m.weight) * (blockW - fx), wb = m.weight * (blockW - fx);
          const int wa1 = (8 - m.weight) * fx, wb1 = m.weight * fx;
          // Half the divisor (128 or 256), so that the shift rounds to nearest.
          const int round = 1 << (shift - 1);
          const uint32_t r = uint32_t(left[0][0] * wa + right[0][0] * wa1 + left[1][0] * wb + right[1][0] * wb1 + round) >> shift;
          const uint32_t g = uint32_t(left[0][1] * wa + right[0][1] * wa1 + left[1][1] * wb + right[1][1] * wb1 + round) >> shift;
          const uint32_t b = uint32_t(left[0][2] * wa + right[0][2] * wa1 + left[1][2] * wb + right[1][2] * wb1 + round) >> shift;
          // A punched-through texel loses only its alpha; its colour is still the blend.
          const uint32_t a = m.punch ? 0u
                                     : uint32_t(left[0][3] * wa + right[0][3] * wa1 + left[1][3] * wb +
                                                right[1][3] * wb1 + round) >> shift;
          outRow[x] = TColor32(a << 24 | r << 16 | g << 8 | b);
        }
      }
    }
  }
  return true;
}

}  // namespace QL51
