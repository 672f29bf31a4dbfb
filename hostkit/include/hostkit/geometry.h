// Points, sizes, rectangles and 2D affine transforms, in points unless a name
// says pixels.
#pragma once

namespace hostkit {

struct Point {
  float x = 0;
  float y = 0;
};

struct Size {
  float width = 0;
  float height = 0;
};

struct Rect {
  Point origin;
  Size size;
};

inline Rect MakeRect(float x, float y, float w, float h) { return Rect{{x, y}, {w, h}}; }

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform Identity() { return {}; }
  static AffineTransform Rotation(float radians);
  static AffineTransform Scale(float sx, float sy);
  // This transform followed by the other.
  AffineTransform Then(const AffineTransform& other) const;
  Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

}  // namespace hostkit
