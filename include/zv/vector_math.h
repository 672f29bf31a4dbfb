// The engine's float math: vectors, the 3x3 matrix of 2D transforms, the 4x4
// matrix of the renderer and 3D models, and the rotation quaternion.
//
// Matrices are stored row by row and points are row vectors multiplied on
// the left (p' = p * M), so a matrix's translation is its last row and
// in-place operations (Scale, Rotate...) multiply on the right: the new
// transform applies after the existing one. The single exception is
// TMat4 * TVec3, which treats the vector as a column.
#pragma once

#include <cmath>
#include <limits>

namespace QL51 {

struct TRect;
struct TVec3;
struct TVec4;

struct TVec2 {
  float x;
  float y;

  constexpr TVec2() : x(0), y(0) {}
  constexpr TVec2(float px, float py) : x(px), y(py) {}
  explicit TVec2(const TVec3& v);

  TVec2& operator+=(const TVec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  TVec2& operator-=(const TVec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  TVec2 operator-() const { return TVec2(-x, -y); }
};

inline TVec2 operator+(const TVec2& a, const TVec2& b) { return TVec2(a.x + b.x, a.y + b.y); }
inline TVec2 operator-(const TVec2& a, const TVec2& b) { return TVec2(a.x - b.x, a.y - b.y); }

struct TVec3 {
  float x;
  float y;
  float z;

  constexpr TVec3() : x(0), y(0), z(0) {}
  constexpr TVec3(float px, float py, float pz) : x(px), y(py), z(pz) {}
  constexpr TVec3(const TVec2& v, float pz) : x(v.x), y(v.y), z(pz) {}
  explicit TVec3(const TVec4& v);

  TVec3& operator+=(const TVec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  TVec3& operator-=(const TVec3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  TVec3& operator*=(float f) {
    x *= f;
    y *= f;
    z *= f;
    return *this;
  }
  TVec3& operator/=(float f) {
    x /= f;
    y /= f;
    z /= f;
    return *this;
  }
  TVec3 operator-() const { return TVec3(-x, -y, -z); }

  bool operator==(const TVec3& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const TVec3& o) const { return !(*this == o); }

  float LengthSquared() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(LengthSquared()); }
  // A zero vector has no direction and is left as it is.
  TVec3& Normalize() {
    const float len = Length();
    if (len != 0.0f) *this /= len;
    return *this;
  }

  static const TVec3 ZERO;
};

inline TVec2::TVec2(const TVec3& v) : x(v.x), y(v.y) {}

inline TVec3 operator+(const TVec3& a, const TVec3& b) {
  return TVec3(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline TVec3 operator-(const TVec3& a, const TVec3& b) {
  return TVec3(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline TVec3 operator*(const TVec3& v, float f) { return TVec3(v.x * f, v.y * f, v.z * f); }
inline TVec3 operator*(float f, const TVec3& v) { return v * f; }

inline float DotProduct(const TVec3& a, const TVec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline TVec3 CrossProduct(const TVec3& a, const TVec3& b) {
  return TVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

struct TVec4 {
  float x;
  float y;
  float z;
  float w;

  constexpr TVec4() : x(0), y(0), z(0), w(0) {}
  constexpr TVec4(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}
  constexpr TVec4(const TVec3& v, float pw) : x(v.x), y(v.y), z(v.z), w(pw) {}

  TVec4& operator+=(const TVec4& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  TVec4& operator*=(float f) {
    x *= f;
    y *= f;
    z *= f;
    w *= f;
    return *this;
  }
  TVec4& operator/=(float f) {
    x /= f;
    y /= f;
    z /= f;
    w /= f;
    return *this;
  }
  TVec4 operator-() const { return TVec4(-x, -y, -z, -w); }

  float LengthSquared() const { return x * x + y * y + z * z + w * w; }
  float Length() const { return std::sqrt(LengthSquared()); }
  // A zero vector has no direction and is left as it is.
  TVec4& Normalize() {
    const float len = Length();
    if (len != 0.0f) *this /= len;
    return *this;
  }

  static const TVec4 ZERO;
};

inline TVec3::TVec3(const TVec4& v) : x(v.x), y(v.y), z(v.z) {}

inline TVec4 operator+(const TVec4& a, const TVec4& b) {
  return TVec4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline TVec4 operator*(const TVec4& v, float f) {
  return TVec4(v.x * f, v.y * f, v.z * f, v.w * f);
}
inline TVec4 operator*(float f, const TVec4& v) { return v * f; }
inline TVec4 operator/(const TVec4& v, float f) {
  return TVec4(v.x / f, v.y / f, v.z / f, v.w / f);
}

inline float DotProduct(const TVec4& a, const TVec4& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// The vector orthogonal to a, b and c: DotProduct(d, CrossProduct(a, b, c))
// is the determinant of the matrix with rows d, a, b, c.
TVec4 CrossProduct(const TVec4& a, const TVec4& b, const TVec4& c);

// 2D affine transform: the upper-left 2x2 block is the linear part and the
// third row the translation.
struct TMat3 {
  float m[3][3];

  constexpr TMat3() : m{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}
  constexpr TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                  float m21, float m22)
      : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

  float& operator()(int row, int col) { return m[row][col]; }
  float operator()(int row, int col) const { return m[row][col]; }
  TVec3 Row(int row) const { return TVec3(m[row][0], m[row][1], m[row][2]); }
  void SetRow(int row, const TVec3& v) {
    m[row][0] = v.x;
    m[row][1] = v.y;
    m[row][2] = v.z;
  }

  static TMat3 Identity() { return TMat3(); }
  // The 2x2 product of the linear parts; the translation row of `a` is kept
  // and the third column is cleared.
  static TMat3 Multiply2x2(const TMat3& a, const TMat3& b);
  static TMat3 GetRotation(float angle);

  // These change the linear part only and keep the translation row.
  TMat3& Rotate(float angle);
  TMat3& Scale(float sx, float sy);
  TMat3& Scale(float s) { return Scale(s, s); }

  static const TMat3 IDENTITY;
};

TMat3 operator*(const TMat3& a, const TMat3& b);
inline TVec2 operator*(const TVec2& p, const TMat3& t) {
  return TVec2(p.x * t.m[0][0] + p.y * t.m[1][0] + t.m[2][0],
               p.x * t.m[0][1] + p.y * t.m[1][1] + t.m[2][1]);
}

struct TMat4 {
  float m[4][4];

  constexpr TMat4() : m{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}
  constexpr TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                  float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                  float m32, float m33)
      : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {
  }
  constexpr TMat4(const TVec4& r0, const TVec4& r1, const TVec4& r2, const TVec4& r3)
      : m{{r0.x, r0.y, r0.z, r0.w},
          {r1.x, r1.y, r1.z, r1.w},
          {r2.x, r2.y, r2.z, r2.w},
          {r3.x, r3.y, r3.z, r3.w}} {}

  float& operator()(int row, int col) { return m[row][col]; }
  float operator()(int row, int col) const { return m[row][col]; }
  TVec4 Row(int row) const { return TVec4(m[row][0], m[row][1], m[row][2], m[row][3]); }
  void SetRow(int row, const TVec4& v) {
    m[row][0] = v.x;
    m[row][1] = v.y;
    m[row][2] = v.z;
    m[row][3] = v.w;
  }
  // Sixteen floats row by row; the same memory is GL's column-major form of
  // the column-vector transform, so it can be loaded as it stands.
  const float* Data() const { return &m[0][0]; }

  // Bitwise: 0.0 and -0.0 differ.
  bool operator==(const TMat4& o) const;
  bool operator!=(const TMat4& o) const { return !(*this == o); }
  TMat4& operator/=(float f);

  TMat4 Transpose() const;
  float Determinant() const;
  TMat4 Adjoint() const;
  // A singular matrix gives the identity.
  TMat4 Inverse() const;

  TMat4& Translate(const TVec3& t);
  TMat4& Scale(float sx, float sy, float sz);
  // The axis is used as given; pass a unit vector.
  TMat4& RotateAxis(const TVec3& axis, float angle);
  TMat4& RotateZ(float angle);
  // Roll about z first, then pitch about x, then yaw about y.
  TMat4& RotateYPR(float yaw, float pitch, float roll);

  // Replaces the matrix with an orthographic projection mapping depth to
  // 0..1. With a screen rectangle (top above bottom) y grows downwards.
  TMat4& Orthogonal(float l, float r, float b, float t, float n, float f);
  TMat4& Orthogonal(const TRect& rect, float n, float f);

  static const TMat4 IDENTITY;
};

TMat4 operator*(const TMat4& a, const TMat4& b);
TVec4 operator*(const TVec4& v, const TMat4& t);
// The point as a row with w = 1; no division by w.
TVec3 operator*(const TVec3& p, const TMat4& t);
// The point as a column with w = 1: the translation comes from the fourth
// column, not the fourth row.
TVec3 operator*(const TMat4& t, const TVec3& p);

// A rotation as (x, y, z) = axis * sin(angle / 2), w = cos(angle / 2). A
// default quaternion is zero, like the vector it is built on.
struct TQuat : TVec4 {
  constexpr TQuat() = default;
  constexpr TQuat(float px, float py, float pz, float pw) : TVec4(px, py, pz, pw) {}
  constexpr TQuat(const TVec4& v) : TVec4(v) {}

  TQuat& operator+=(const TQuat& o) {
    TVec4::operator+=(o);
    return *this;
  }

  // The quaternion is taken to be of unit length.
  void ToMatrix(TMat4& out) const;
  // Scaled or skewed rotation parts are re-orthonormalised first.
  TQuat& FromMatrix(const TMat4& m);
  // Along the shorter arc; a nearly equal pair is blended linearly and
  // normalised. Either argument may be this quaternion.
  TQuat& Slerp(const TQuat& a, const TQuat& b, float t);

  static const TQuat IDENTITY;
  static const TQuat ZERO;
  static const TQuat INVALID;
};

inline TQuat operator*(float f, const TQuat& q) { return TQuat(q.x * f, q.y * f, q.z * f, q.w * f); }

}  // namespace QL51
