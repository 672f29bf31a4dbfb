/*
 * Multiplies 3x3 matrices and turns or scales one in place, multiplying on the right so that, for
 * row vectors, the new step follows the existing ones.
 */
#include <cmath>

#include "zv/vector_math.h"

namespace QL51 {

const TMat3 TMat3::IDENTITY;

TMat3 operator*(const TMat3& a, const TMat3& b) {
  TMat3 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    }
  }
  return r;
}

// Row 2 is copied from a, so Rotate and Scale change the axes but leave an offset stored there as
// it was.
TMat3 TMat3::Multiply2x2(const TMat3& a, const TMat3& b) {
  TMat3 r;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j];
    }
    r.m[i][2] = 0;
  }
  r.m[2][0] = a.m[2][0];
  r.m[2][1] = a.m[2][1];
  r.m[2][2] = a.m[2][2];
  return r;
}

TMat3 TMat3::GetRotation(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return TMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

TMat3& TMat3::Rotate(float angle) {
  *this = Multiply2x2(*this, GetRotation(angle));
  return *this;
}

TMat3& TMat3::Scale(float sx, float sy) {
  *this = Multiply2x2(*this, TMat3(sx, 0, 0, 0, sy, 0, 0, 0, 1));
  return *this;
}

}  // namespace QL51
