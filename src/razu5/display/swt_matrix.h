#pragma once
// A 3 x 3 float matrix for the framework's 2D transforms in the column-vector
// convention: a point is a column multiplied on the right (p' = M * p), so the
// translation lies in elements 2 and 5. The engine's draw records use rows
// instead; writers of a draw record transpose. A default matrix is all zero,
// not the identity.

class swtMatrix {
 public:
  swtMatrix() = default;
  virtual ~swtMatrix() = default;
  swtMatrix(const swtMatrix&) = default;
  swtMatrix& operator=(const swtMatrix&) = default;

  void setIdentity();
  void setTranslation(float tx, float ty);
  void setScale(float sx, float sy);
  void setRotation(float degrees);

  // Elements row by row: m0 m1 m2 / m3 m4 m5 / m6 m7 m8.
  float& operator[](int i) { return m[i]; }
  float operator[](int i) const { return m[i]; }

  swtMatrix operator*(const swtMatrix& other) const;

 private:
  float m[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};
