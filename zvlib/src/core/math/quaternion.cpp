/*
 * Converts unit quaternions to and from rotation matrices and interpolates between two of them.
 * Both conversions use the row-vector layout of TMat4, so a turn about z puts its sine in row 0,
 * column 1. Interpolation overwrites the object it is called on.
 */
#include <cmath>
#include <limits>

#include "zv/vector_math.h"

namespace QL51 {

const TQuat TQuat::IDENTITY(0, 0, 0, 1);
const TQuat TQuat::ZERO(0, 0, 0, 0);
// Finite rather than NaN, so an ordinary comparison can recognise it.
const TQuat TQuat::INVALID(-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                           -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());

void TQuat::ToMatrix(TMat4& out) const {
  const float xx = x * x, yy = y * y, zz = z * z;
  const float xy = x * y, xz = x * z, yz = y * z;
  const float xw = x * w, yw = y * w, zw = z * w;
  out = TMat4(1 - 2 * yy - 2 * zz, 2 * xy + 2 * zw, 2 * xz - 2 * yw, 0,  //
              2 * xy - 2 * zw, 1 - 2 * xx - 2 * zz, 2 * yz + 2 * xw, 0,  //
              2 * xz + 2 * yw, 2 * yz - 2 * xw, 1 - 2 * xx - 2 * yy, 0,  //
              0, 0, 0, 1);
}

TQuat& TQuat::FromMatrix(const TMat4& source) {
  TMat4 m = source;
  m(0, 3) = m(1, 3) = m(2, 3) = 0;

  // Scaled or skewed rows would break the trace formulas below.
  if (std::fabs(m.Determinant() - 1.0f) > 0.01f) {
    // Row 0 keeps its direction, row 2 comes from rows 0 and 1, and row 1 is rebuilt square to
    // both. The old row 2 is ignored, so a mirrored matrix becomes a plain rotation.
    TVec3 r0 = TVec3(m.Row(0)).Normalize();
    TVec3 r2 = CrossProduct(r0, TVec3(m.Row(1))).Normalize();
    TVec3 r1 = CrossProduct(r2, r0);
    m.SetRow(0, TVec4(r0, 0));
    m.SetRow(1, TVec4(r1, 0));
    m.SetRow(2, TVec4(r2, 0));
  }

  // The divisor s is four times the component found first. Without a positive trace w may be near
  // zero, so the largest diagonal entry picks x, y or z instead. A half-turn about x has diagonal
  // 1, -1, -1, giving s = 4 and qx = 1.
  const float trace = m(0, 0) + m(1, 1) + m(2, 2);
  float qx, qy, qz, qw;
  if (trace > 0) {
    const float s = 2 * std::sqrt(trace + 1);
    const float inv = 1 / s;
    qw = s / 4;
    qx = (m(1, 2) - m(2, 1)) * inv;
    qy = (m(2, 0) - m(0, 2)) * inv;
    qz = (m(0, 1) - m(1, 0)) * inv;
  } else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
    const float s = 2 * std::sqrt(1 + m(0, 0) - m(1, 1) - m(2, 2));
    const float inv = 1 / s;
    qx = s / 4;
    qw = (m(1, 2) - m(2, 1)) * inv;
    qy = (m(0, 1) + m(1, 0)) * inv;
    qz = (m(0, 2) + m(2, 0)) * inv;
  } else if (m(1, 1) > m(2, 2)) {
    const float s = 2 * std::sqrt(1 + m(1, 1) - m(0, 0) - m(2, 2));
    const float inv = 1 / s;
    qy = s / 4;
    qw = (m(2, 0) - m(0, 2)) * inv;
    qx = (m(0, 1) + m(1, 0)) * inv;
    qz = (m(1, 2) + m(2, 1)) * inv;
  } else {
    const float s = 2 * std::sqrt(1 + m(2, 2) - m(0, 0) - m(1, 1));
    const float inv = 1 / s;
    qz = s / 4;
    qw = (m(0, 1) - m(1, 0)) * inv;
    qx = (m(0, 2) + m(2, 0)) * inv;
    qy = (m(1, 2) + m(2, 1)) * inv;
  }
  x = qx;
  y = qy;
  z = qz;
  w = qw;
  return *this;
}

TQuat& TQuat::Slerp(const TQuat& a, const TQuat& b, float t) {
  float c = DotProduct(a, b);
  float sign = 1;
  bool nearlyEqual = false;
  // Rounding can push the dot product of unit quaternions just past -1 or 1, where acos gives NaN,
  // so such pairs take the blend.
  if (c < -1) {
    c = 1;
    sign = -1;
    nearlyEqual = true;
  } else if (c > 1) {
    nearlyEqual = true;
  } else if (c < 0) {
    // Take the shorter arc: -b is the same rotation as b.
    c = -c;
    sign = -1;
  }

  if (!nearlyEqual && c < 0.99f) {
    const float theta = std::acos(c);
    const float sinTheta = std::sin(theta);
    // The weights give a at t = 0 and, at t = 1, b or its negative if the sign was flipped.
    const float wa = std::sin((1 - t) * theta) / sinTheta;
    const float wb = sign * std::sin(t * theta) / sinTheta;
    *this = TQuat(wa * a + wb * b);
  } else {
    // Too close for acos to be accurate; a normalised blend is as good.
    TVec4 blend = (1 - t) * static_cast<const TVec4&>(a) + (sign * t) * static_cast<const TVec4&>(b);
    *this = TQuat(blend.Normalize());
  }
  return *this;
}

}  // namespace QL51
