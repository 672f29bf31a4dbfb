/*
 * Builds affine transforms and chains them; a point maps to x' = a*x + c*y + tx, y' = b*x + d*y +
 * ty.
 */
#include "hostkit/geometry.h"

#include <cmath>

namespace hostkit {

AffineTransform AffineTransform::Rotation(float radians) {
  float s = std::sin(radians), co = std::cos(radians);
  return {co, s, -s, co, 0, 0};
}

AffineTransform AffineTransform::Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

// This transform applies first, then o: a translation by (1, 0) followed by Scale(2, 2) has tx =
// 2, the other order tx = 1.
AffineTransform AffineTransform::Then(const AffineTransform& o) const {
  return {a * o.a + b * o.c,         a * o.b + b * o.d,         c * o.a + d * o.c,
          c * o.b + d * o.d,         tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

}  // namespace hostkit
