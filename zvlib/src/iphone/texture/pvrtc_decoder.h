// Software decoding of PVRTC (2 and 4 bits per texel) into 32-bit pixels,
// for GL implementations without the compressed formats: each level is
// decoded here and uploaded as plain BGRA.
//
// The data is a grid of 64-bit blocks (4 x 4 texels at 4 bits, 8 x 4 at 2
// bits) in Morton order. A block holds two colours and a modulation value per
// texel; each texel's two colours are interpolated bilinearly from the four
// blocks around it (wrapping at the edges) and blended by its modulation.
#pragma once

#include <cstddef>

#include "zv/color.h"

namespace QL51 {

// PVRTC textures have sides that are powers of two.
inline bool PvrtcSideValid(unsigned side) { return side != 0 && (side & (side - 1)) == 0; }

// Bytes of one level of the given size: never fewer than 2 x 2 blocks.
size_t PvrtcLevelSize(unsigned width, unsigned height, bool twoBits);

// The block index of block (x, y) in a grid of blocksX x blocksY blocks (both
// powers of two).
unsigned PvrtcBlockIndex(unsigned x, unsigned y, unsigned blocksX, unsigned blocksY);

// Decodes one level into width x height pixels (rows from the top). False
// when the sides are not powers of two or `size` is below the level size.
bool PvrtcDecode(const unsigned char* data, size_t size, unsigned width, unsigned height, bool twoBits,
                 TColor32* out);

}  // namespace QL51
