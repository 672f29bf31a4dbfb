// Clipping one rectangle to another, as fills, copies and blits of the
// renderer and the textures do it. Rectangles touching at an edge clip to an
// empty rectangle; rectangles apart clip to the invalid rectangle
// (-1, -1, -1, -1), which callers test before using the result.
#pragma once

#include "zv/geometry.h"

namespace QL51 {

inline bool zvIsInvalidRect(const TRect& r) { return r.left == -1 && r.top == -1 && r.right == -1 && r.bottom == -1; }

inline TRect zvClipRect(const TRect& a, const TRect& b) {
  if (a.left <= b.right && a.top <= b.bottom && b.left <= a.right && b.top <= a.bottom) {
    TRect r;
    r.Intersect(a, b);
    return r;
  }
  return TRect(-1, -1, -1, -1);
}

}  // namespace QL51
