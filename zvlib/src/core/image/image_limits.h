// The size check every image codec makes before it allocates for an image:
// the dimensions come from the file, so they are outside input.
#pragma once

#include <cstddef>

namespace QL51 {

// Bytes of a width x height buffer of 4-byte pixels, or 0 when a side is not
// positive or above kMaxImageSide, or the buffer would pass kMaxImageBytes.
// Computed in 64 bits, so no product overflows.
size_t ImageBufferBytes(long long width, long long height);

// The reason text for ImageBufferBytes refusing, for the caller's diagnostic.
void DescribeBadImageSize(long long width, long long height, char* text, size_t size);

}  // namespace QL51
