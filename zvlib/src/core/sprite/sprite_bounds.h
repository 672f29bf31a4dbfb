// The screen rectangle a sprite's drawn quad covers, from its four
// transformed corners (any order: a rotated quad's corners are not its
// bounds' corners).
#pragma once

#include <algorithm>
#include <cstdint>

#include "zv/geometry.h"
#include "zv/vector_math.h"

namespace QL51 {

inline TRect QuadBounds(const TVec2 (&corners)[4]) {
  float left = corners[0].x, top = corners[0].y, right = left, bottom = top;
  for (const TVec2& c : corners) {
    left = std::min(left, c.x);
    top = std::min(top, c.y);
    right = std::max(right, c.x);
    bottom = std::max(bottom, c.y);
  }
  return TRect(int32_t(left), int32_t(top), int32_t(right), int32_t(bottom));
}

}  // namespace QL51
