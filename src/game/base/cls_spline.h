#pragma once
// A cubic Bezier curve with a clock-driven parameter: the level and the main
// menu move something along it and turn it along its tangent. The whole
// curve takes 2,500 ms.

#include <cstdint>

class clsSpline {
 public:
  struct Point {
    int x;
    int y;
  };

  clsSpline(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3);
  virtual ~clsSpline() = default;
  clsSpline(const clsSpline&) = default;
  clsSpline& operator=(const clsSpline&) = default;

  // The parameter advances by ms x speed / 1000, kept within [0, 1].
  void update(int ms);
  void setPosition(float t);
  float getT() const { return mT; }
  // The curve's point, each axis truncated toward zero.
  Point getPosition(float t) const;
  Point getPosition() const { return getPosition(mT); }
  // The tangent's direction in radians.
  float getAngle(float t) const;
  float getAngle() const { return getAngle(mT); }

 private:
  float mSpeed = 0.4f;
  float mT = 0;
  int32_t mX[4];
  int32_t mY[4];
};
