/*
 * Does 4x4 matrix arithmetic and builds transforms for row vectors, with the offset in row 3.
 * Rotations multiply on the right, so chained calls take effect in the order written, while the
 * orthographic projections replace the matrix. Inversion works from the cofactors, which also give
 * it the determinant.
 */
#include <cmath>
#include <cstring>

#include "zv/geometry.h"
#include "zv/vector_math.h"

namespace QL51 {

const TMat4 TMat4::IDENTITY;

TMat4 operator*(const TMat4& a, const TMat4& b) {
  TMat4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
    }
  }
  return r;
}

TVec4 operator*(const TVec4& v, const TMat4& t) {
  float r[4];
  for (int j = 0; j < 4; ++j) {
    r[j] = v.x * t.m[0][j] + v.y * t.m[1][j] + v.z * t.m[2][j] + v.w * t.m[3][j];
  }
  return TVec4(r[0], r[1], r[2], r[3]);
}

// Treats p as (x, y, z, 1) and drops the resulting w without dividing by it; a perspective matrix
// needs the TVec4 form.
TVec3 operator*(const TVec3& p, const TMat4& t) {
  float r[3];
  for (int j = 0; j < 3; ++j) {
    r[j] = p.x * t.m[0][j] + p.y * t.m[1][j] + p.z * t.m[2][j] + t.m[3][j];
  }
  return TVec3(r[0], r[1], r[2]);
}

// Column-vector form: the offset comes from column 3, not row 3.
TVec3 operator*(const TMat4& t, const TVec3& p) {
  float r[3];
  for (int i = 0; i < 3; ++i) {
    r[i] = t.m[i][0] * p.x + t.m[i][1] * p.y + t.m[i][2] * p.z + t.m[i][3];
  }
  return TVec3(r[0], r[1], r[2]);
}

// Compares bytes, so 0 and -0 differ, while NaNs with the same bits match.
bool TMat4::operator==(const TMat4& o) const {
  return std::memcmp(m, o.m, sizeof(m)) == 0;
}

TMat4& TMat4::operator/=(float f) {
  for (auto& row : m) {
    for (float& e : row) e /= f;
  }
  return *this;
}

TMat4 TMat4::Transpose() const {
  TMat4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
  }
  return r;
}

float TMat4::Determinant() const {
  return DotProduct(Row(0), CrossProduct(Row(1), Row(2), Row(3)));
}

// Gives the cofactors row by row, not yet transposed; Inverse does that itself.
TMat4 TMat4::Adjoint() const {
  const TVec4 r0 = Row(0), r1 = Row(1), r2 = Row(2), r3 = Row(3);
  return TMat4(CrossProduct(r1, r2, r3), -CrossProduct(r0, r2, r3), CrossProduct(r0, r1, r3),
               -CrossProduct(r0, r1, r2));
}

TMat4 TMat4::Inverse() const {
  const TMat4 adj = Adjoint();
  // Expands along row 0 from cofactors already computed. A determinant of exactly zero gives the
  // default matrix, the same value as IDENTITY.
  const float det = DotProduct(adj.Row(0), Row(0));
  if (det == 0.0f) return TMat4();
  TMat4 r = adj.Transpose();
  r /= det;
  return r;
}

TMat4& TMat4::Translate(const TVec3& t) {
  m[3][0] += t.x;
  m[3][1] += t.y;
  m[3][2] += t.z;
  return *this;
}

// Scales row 3 too, unlike the TMat3 version: an x offset of 5 becomes 10 with sx = 2.
TMat4& TMat4::Scale(float sx, float sy, float sz) {
  for (auto& row : m) {
    row[0] *= sx;
    row[1] *= sy;
    row[2] *= sz;
  }
  return *this;
}

// The axis must have unit length, or the result is not a pure rotation.
TMat4& TMat4::RotateAxis(const TVec3& axis, float angle) {
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  const float t = 1.0f - c;
  const float x = axis.x, y = axis.y, z = axis.z;
  const TMat4 r(c + t * x * x, t * x * y + s * z, t * x * z - s * y, 0,  //
                t * x * y - s * z, c + t * y * y, t * y * z + s * x, 0,  //
                t * x * z + s * y, t * y * z - s * x, c + t * z * z, 0,  //
                0, 0, 0, 1);
  *this = *this * r;
  return *this;
}

TMat4& TMat4::RotateZ(float angle) {
  return RotateAxis(TVec3(0, 0, 1), angle);
}

TMat4& TMat4::RotateYPR(float yaw, float pitch, float roll) {
  const float cy = std::cos(yaw), sy = std::sin(yaw);
  const float cp = std::cos(pitch), sp = std::sin(pitch);
  const float cr = std::cos(roll), sr = std::sin(roll);
  // Roll about z, then pitch about x, then yaw about y, multiplied out into one matrix.
  const TMat4 r(sr * sy * sp + cy * cr, cp * sr, sr * cy * sp - sy * cr, 0,  //
                cr * sy * sp - sr * cy, cp * cr, cr * cy * sp + sy * sr, 0,  //
                cp * sy, -sp, cy * cp, 0,                                    //
                0, 0, 0, 1);
  *this = *this * r;
  return *this;
}

// Maps l..r and b..t to -1..1 and n..f to 0..1; the two ends of a range must differ. With l = 0
// and r = 800, x = 200 gives 0.5 - 1 = -0.5.
TMat4& TMat4::Orthogonal(float l, float r, float b, float t, float n, float f) {
  *this = TMat4(2 / (r - l), 0, 0, 0,  //
                0, 2 / (t - b), 0, 0,  //
                0, 0, 1 / (f - n), 0,  //
                (l + r) / (l - r), (t + b) / (b - t), n / (n - f), 1);
  return *this;
}

TMat4& TMat4::Orthogonal(const TRect& rect, float n, float f) {
  return Orthogonal(static_cast<float>(rect.left), static_cast<float>(rect.right),
                    static_cast<float>(rect.bottom), static_cast<float>(rect.top), n, f);
}

}  // namespace QL51
