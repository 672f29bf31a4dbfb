// Float vectors, quaternions and matrices compared within a tolerance, with
// both values in the failure message.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "zv/vector_math.h"

namespace zvtest {

inline ::testing::AssertionResult NearFloats(const float* got, const float* want, int count, float tolerance) {
  for (int i = 0; i < count; ++i) {
    // A NaN on either side makes this comparison false and so falls through to the failure; two
    // equal infinities fail too, their difference being NaN.
    if (std::fabs(got[i] - want[i]) <= tolerance) continue;
    std::ostringstream text;
    text << "got (";
    for (int k = 0; k < count; ++k) text << (k ? ", " : "") << got[k];
    text << ") want (";
    for (int k = 0; k < count; ++k) text << (k ? ", " : "") << want[k];
    text << ")";
    return ::testing::AssertionFailure() << text.str();
  }
  return ::testing::AssertionSuccess();
}

// The tolerance is absolute: near 1000 neighbouring floats lie about 6e-5 apart, so the default
// 1e-5 accepts only equal values there.
inline ::testing::AssertionResult Near(const QL51::TVec3& got, const QL51::TVec3& want, float tolerance = 1e-5f) {
  // Reaches y and z through the address of x, so the three floats must lie side by side in that
  // order.
  return NearFloats(&got.x, &want.x, 3, tolerance);
}

inline ::testing::AssertionResult Near(const QL51::TVec4& got, const QL51::TVec4& want, float tolerance = 1e-5f) {
  return NearFloats(&got.x, &want.x, 4, tolerance);
}

inline ::testing::AssertionResult Near(const QL51::TMat4& got, const QL51::TMat4& want, float tolerance = 1e-5f) {
  return NearFloats(got.Data(), want.Data(), 16, tolerance);
}

}  // namespace zvtest
