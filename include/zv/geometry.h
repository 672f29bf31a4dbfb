// Integer points and rectangles passed between windows, input and the
// renderer. Rectangles are half-open: they cover left <= x < right and
// top <= y < bottom, with y growing downwards.
#pragma once

#include <cstdint>

namespace QL51 {

struct TPoint {
  int32_t x;
  int32_t y;

  constexpr TPoint() : x(0), y(0) {}
  constexpr TPoint(int32_t px, int32_t py) : x(px), y(py) {}

  bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const TPoint& o) const { return !(*this == o); }
};

// Positions wrap on overflow rather than invoking signed-overflow behaviour.
inline TPoint operator+(const TPoint& a, const TPoint& b) {
  return TPoint(static_cast<int32_t>(static_cast<uint32_t>(a.x) + static_cast<uint32_t>(b.x)),
                static_cast<int32_t>(static_cast<uint32_t>(a.y) + static_cast<uint32_t>(b.y)));
}

inline TPoint operator-(const TPoint& a, const TPoint& b) {
  return TPoint(static_cast<int32_t>(static_cast<uint32_t>(a.x) - static_cast<uint32_t>(b.x)),
                static_cast<int32_t>(static_cast<uint32_t>(a.y) - static_cast<uint32_t>(b.y)));
}

struct TRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;

  constexpr TRect() : left(0), top(0), right(0), bottom(0) {}
  constexpr TRect(int32_t l, int32_t t, int32_t r, int32_t b)
      : left(l), top(t), right(r), bottom(b) {}

  // Empty arguments are not skipped: their corners widen the result too.
  // Either argument may be this rectangle.
  void Union(const TRect& a, const TRect& b) {
    const TRect r(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                  a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
    *this = r;
  }

  // Disjoint rectangles give right < left or bottom < top; callers test
  // IsEmpty() rather than relying on a clamped result.
  void Intersect(const TRect& a, const TRect& b) {
    const TRect r(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                  a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom);
    *this = r;
  }

  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(const TPoint& p) const {
    return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
  }
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }

  bool operator==(const TRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const TRect& o) const { return !(*this == o); }
};

// The rectangle form the renderer takes for fills, clipping and viewports.
struct TURect : TRect {
  constexpr TURect() = default;
  constexpr TURect(int32_t l, int32_t t, int32_t r, int32_t b) : TRect(l, t, r, b) {}
  constexpr explicit TURect(const TRect& r) : TRect(r) {}

  // An inverted rectangle (typically a window clipped away by its parents)
  // collapses to an empty one at its left/top edge. Swapping the edges
  // instead would turn "nothing visible" into a visible area, and GL refuses
  // negative scissor and viewport sizes outright.
  void Check() {
    if (right < left) right = left;
    if (bottom < top) bottom = top;
  }
};

}  // namespace QL51
