/*
 * Evaluates a cubic Bezier separately for x and y, at the stored parameter or at one the caller
 * passes in.
 */
#include "game/base/cls_spline.h"

#include <algorithm>
#include <cmath>

namespace {

float Clamped(float t) {
  // A parameter that is not a number starts the curve.
  if (!(t >= 0.0f)) return 0.0f;
  return std::min(t, 1.0f);
}

int Axis(float t, const int32_t p[4]) {
  const float u = 1.0f - t;
  const double u3 = std::pow(double(u), 3.0), t3 = std::pow(double(t), 3.0);
  const double u2 = double(u) * double(u), t2 = double(t) * double(t);
  const double v = u3 * p[0] + double(t) * (u2 * (3.0 * p[1])) + t2 * (double(u) * (3.0 * p[2])) + t3 * p[3];
  return int(float(v));
}

// The derivative, gathered by powers of t; evenly spaced values 0, 10, 20, 30 cancel the first two
// terms and leave 30 at every t.
float Slope(float t, const int32_t p[4]) {
  return 2 * t * float(3 * (p[0] + p[2]) - 6 * p[1]) + 3 * t * t * float(3 * p[1] - p[0] - 3 * p[2] + p[3]) +
         float(3 * p[1] - 3 * p[0]);
}

}  // namespace

clsSpline::clsSpline(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3)
    : mX{x0, x1, x2, x3}, mY{y0, y1, y2, y3} {}

// At speed 0.4 a 16 ms frame adds 0.0064, and a negative time moves the parameter back.
void clsSpline::update(int ms) { mT = Clamped(mT + float(ms) * mSpeed / 1000.0f); }

void clsSpline::setPosition(float t) { mT = Clamped(t); }

clsSpline::Point clsSpline::getPosition(float t) const { return Point{Axis(t, mX), Axis(t, mY)}; }

float clsSpline::getAngle(float t) const { return std::atan2(Slope(t, mY), Slope(t, mX)); }
