/*
 * Turns image dimensions into a byte count, with 0 as refusal, and words the reason.
 */
#include "core/image/image_limits.h"

#include <cstdio>

#include "zv/image_codecs.h"

namespace QL51 {

size_t ImageBufferBytes(long long width, long long height) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return 0;
  // The side checks above keep both factors positive and bounded; 640 x 480 gives 1228800 bytes.
  const unsigned long long bytes = static_cast<unsigned long long>(width) * height * 4;
  return bytes > kMaxImageBytes ? 0 : static_cast<size_t>(bytes);
}

void DescribeBadImageSize(long long width, long long height, char* text, size_t size) {
  std::snprintf(text, size, "unusable image size %lld x %lld (at most %d pixels a side and %zu MiB)", width,
                height, kMaxImageSide, kMaxImageBytes >> 20);
}

}  // namespace QL51
