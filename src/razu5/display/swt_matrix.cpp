/*
 * Builds and multiplies 3 x 3 transforms. Each setter overwrites all nine elements, so transforms
 * are combined with the product, not by calling setters in turn.
 */
#include "razu5/display/swt_matrix.h"

#include <cmath>

void swtMatrix::setIdentity() { setScale(1, 1); }

void swtMatrix::setTranslation(float tx, float ty) {
  setIdentity();
  m[2] = tx;
  m[5] = ty;
}

void swtMatrix::setScale(float sx, float sy) {
  for (float& e : m) e = 0;
  m[0] = sx;
  m[4] = sy;
  m[8] = 1;
}

void swtMatrix::setRotation(float degrees) {
  const float a = degrees * 3.1415927f / 180.0f;
  setIdentity();
  m[0] = std::cos(a);
  m[1] = -std::sin(a);
  m[3] = std::sin(a);
  m[4] = std::cos(a);
}

// The right operand acts on a point first: in T * S the point is scaled, then moved.
swtMatrix swtMatrix::operator*(const swtMatrix& other) const {
  swtMatrix product;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      float sum = 0;
      for (int k = 0; k < 3; ++k) sum += m[row * 3 + k] * other.m[k * 3 + col];
      product.m[row * 3 + col] = sum;
    }
  }
  return product;
}
