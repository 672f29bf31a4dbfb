/*
 * Checks the engine's vector, matrix and quaternion arithmetic against values worked out by hand
 * or built a second way. Points are rows multiplied from the left, as in p * m, so chained matrix
 * calls take effect in the order they are written. The ExpectNear overloads compare component by
 * component within one tolerance, while plain equality is kept for results that must be exact.
 * Quaternions are x, y, z, w with the cosine of the half angle in w, and FromAxisAngle builds the
 * reference ones without using the engine's matrix conversions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "zv/geometry.h"
#include "zv/vector_math.h"

namespace {

using QL51::TMat3;
using QL51::TMat4;
using QL51::TQuat;
using QL51::TRect;
using QL51::TVec2;
using QL51::TVec3;
using QL51::TVec4;

constexpr float kPi = 3.14159265358979f;
// An absolute tolerance, so it suits the small values used here: near 23 neighbouring floats are
// already about 2e-6 apart.
constexpr float kTol = 1e-5f;

void ExpectNear(const TVec2& got, const TVec2& want) {
  EXPECT_NEAR(got.x, want.x, kTol);
  EXPECT_NEAR(got.y, want.y, kTol);
}

void ExpectNear(const TVec3& got, const TVec3& want) {
  EXPECT_NEAR(got.x, want.x, kTol);
  EXPECT_NEAR(got.y, want.y, kTol);
  EXPECT_NEAR(got.z, want.z, kTol);
}

void ExpectNear(const TVec4& got, const TVec4& want) {
  EXPECT_NEAR(got.x, want.x, kTol);
  EXPECT_NEAR(got.y, want.y, kTol);
  EXPECT_NEAR(got.z, want.z, kTol);
  EXPECT_NEAR(got.w, want.w, kTol);
}

void ExpectNear(const TMat4& got, const TMat4& want) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(got(i, j), want(i, j), kTol) << "(" << i << "," << j << ")";
  }
}

// The same rotation either way round.
void ExpectSameRotation(const TQuat& got, const TQuat& want) {
  // q and -q turn a point the same way, so the expected value is flipped to the side of the result
  // before comparing.
  const float sign = QL51::DotProduct(got, want) < 0 ? -1.0f : 1.0f;
  ExpectNear(got, sign * want);
}

// Takes the axis by value, so normalizing it leaves the caller's copy alone. A half turn about z
// gives (0, 0, 1, 0), since the sine and cosine are of half the angle.
TQuat FromAxisAngle(TVec3 axis, float angle) {
  axis.Normalize();
  const float s = std::sin(angle / 2);
  return TQuat(axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2));
}

TEST(Vectors, NormalizeLeavesZeroAlone) {
  TVec3 zero;
  EXPECT_EQ(zero.Normalize(), TVec3(0, 0, 0));
  TVec4 zero4;
  zero4.Normalize();
  ExpectNear(zero4, TVec4(0, 0, 0, 0));

  TVec3 v(3, 0, 4);
  ExpectNear(v.Normalize(), TVec3(0.6f, 0, 0.8f));
  EXPECT_NEAR(TVec4(1, 1, 1, 1).Normalize().Length(), 1.0f, kTol);
}

TEST(Vectors, CrossProductsFollowTheRightHandRule) {
  EXPECT_EQ(QL51::CrossProduct(TVec3(1, 0, 0), TVec3(0, 1, 0)), TVec3(0, 0, 1));
  EXPECT_EQ(QL51::CrossProduct(TVec3(0, 1, 0), TVec3(1, 0, 0)), TVec3(0, 0, -1));

  // d . (a x b x c) is the determinant of the rows d, a, b, c.
  const TVec4 a(0, 3, 0, 0), b(0, 0, 4, 0), c(0, 0, 0, 5);
  EXPECT_FLOAT_EQ(QL51::DotProduct(TVec4(2, 0, 0, 0), QL51::CrossProduct(a, b, c)), 120);
  // a, b and c fill only y, z and w, so their product is (60, 0, 0, 0) and only the x of d counts.
  // Swapping two rows, as in the next check, flips the sign.
  EXPECT_FLOAT_EQ(QL51::DotProduct(TVec4(1, 2, 3, 4), QL51::CrossProduct(a, b, c)), 60);
  EXPECT_FLOAT_EQ(QL51::DotProduct(TVec4(2, 0, 0, 0), QL51::CrossProduct(b, a, c)), -120);
}

TEST(Mat3, RotatesCounterClockwiseAndKeepsTranslation) {
  TMat3 m;
  m.Rotate(kPi / 2);
  ExpectNear(TVec2(1, 0) * m, TVec2(0, 1));

  TMat3 scaled(1, 0, 0, 0, 1, 0, 10, 20, 1);
  scaled.Scale(2, 3);
  // The scale leaves the translation row as it was: 1 * 2 + 10 = 12 and 1 * 3 + 20 = 23.
  // TMat4::Scale below does scale an earlier translation.
  ExpectNear(TVec2(1, 1) * scaled, TVec2(12, 23));

  // The new rotation applies after the old scale but before the translation.
  scaled.Rotate(kPi / 2);
  // (1, 0) is scaled to (2, 0), turned to (0, 2) and then moved by (10, 20).
  ExpectNear(TVec2(1, 0) * scaled, TVec2(10, 22));
  EXPECT_EQ(scaled(0, 2), 0);
  EXPECT_EQ(scaled(2, 2), 1);

  TMat3 uniform;
  uniform.Scale(4);
  ExpectNear(TVec2(1, -1) * uniform, TVec2(4, -4));
}

TEST(Mat3, FullProductUsesEveryRow) {
  const TMat3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
  const TMat3 b(0, 1, 0, 1, 0, 0, 0, 0, 2);
  const TMat3 r = a * b;
  // b swaps the first two columns and doubles the third, so (1, 2, 3) becomes (2, 1, 6).
  EXPECT_EQ(r.Row(0), TVec3(2, 1, 6));
  EXPECT_EQ(r.Row(2), TVec3(8, 7, 18));
}

// Row 3 holds the translation for row points, column 3 for the one column
// product; a matrix with both filled tells the two apart.
TEST(Mat4, RowPointsUseRowThreeAndColumnPointsUseColumnThree) {
  TMat4 m;
  m.Translate(TVec3(5, 6, 7));
  m(0, 3) = 1;
  m(1, 3) = 2;
  m(2, 3) = 3;
  EXPECT_EQ(TVec3(1, 1, 1) * m, TVec3(6, 7, 8));
  EXPECT_EQ(m * TVec3(1, 1, 1), TVec3(2, 3, 4));

  // The translation is weighted by w, so x is 1 + 2 * 5 = 11; w itself is 1 + 2 + 3 + 2 = 8 and is
  // not divided out.
  const TVec4 v = TVec4(1, 1, 1, 2) * m;
  ExpectNear(v, TVec4(11, 13, 15, 8));
}

TEST(Mat4, InPlaceOperationsApplyAfterTheExistingTransform) {
  TMat4 m;
  m.Translate(TVec3(1, 0, 0));
  m.Scale(2, 3, 4);
  // The point is moved first and scaled second, so x is (1 + 1) * 2 = 4.
  EXPECT_EQ(TVec3(1, 1, 1) * m, TVec3(4, 3, 4));

  TMat4 r;
  r.RotateZ(kPi / 2);
  ExpectNear(TVec3(1, 0, 0) * r, TVec3(0, 1, 0));
  r.Translate(TVec3(0, 0, 5));
  ExpectNear(TVec3(1, 0, 0) * r, TVec3(0, 1, 5));
}

TEST(Mat4, YawPitchRollIsRollThenPitchThenYaw) {
  const float yaw = 0.7f, pitch = -0.4f, roll = 1.3f;
  TMat4 ypr;
  ypr.RotateYPR(yaw, pitch, roll);
  TMat4 steps;
  steps.RotateAxis(TVec3(0, 0, 1), roll).RotateAxis(TVec3(1, 0, 0), pitch).RotateAxis(TVec3(0, 1, 0), yaw);
  ExpectNear(ypr, steps);
}

TEST(Mat4, InverseUndoesTheTransform) {
  TMat4 m;
  m.RotateAxis(TVec3(0, 0.6f, 0.8f), 0.9f).Scale(2, 0.5f, 3).Translate(TVec3(4, -5, 6));
  ExpectNear(m * m.Inverse(), TMat4::IDENTITY);
  ExpectNear(m.Inverse() * m, TMat4::IDENTITY);
  // Only the scale changes the volume: 2 * 0.5 * 3 = 3.
  EXPECT_FLOAT_EQ(m.Determinant(), 3.0f);

  // The row of zeros makes the determinant 0, for which Inverse gives the identity instead of
  // dividing.
  TMat4 singular(1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 9, 1, 2, 3);
  EXPECT_EQ(singular.Inverse(), TMat4::IDENTITY);
}

TEST(Mat4, EqualityIsBitwise) {
  TMat4 a;
  TMat4 b;
  EXPECT_EQ(a, b);
  // Negative zero equals zero as a float but has another bit pattern, so matrices with equal
  // numbers can still compare unequal.
  b(2, 1) = -0.0f;
  EXPECT_NE(a, b);
  EXPECT_TRUE(a(2, 1) == b(2, 1));
}

TEST(Mat4, OrthogonalMapsTheScreenToClipSpace) {
  TMat4 m;
  m.RotateZ(1.0f);  // replaced, not multiplied
  // Passing 600 before 0 makes y grow downward, so the screen's top left lands at (-1, 1). Depth 0
  // to 1 stays 0 to 1.
  m.Orthogonal(0, 800, 600, 0, 0, 1);
  ExpectNear(TVec3(0, 0, 0) * m, TVec3(-1, 1, 0));
  ExpectNear(TVec3(800, 600, 1) * m, TVec3(1, -1, 1));

  TMat4 fromRect;
  fromRect.Orthogonal(TRect(0, 0, 800, 600), 0, 1);
  EXPECT_EQ(fromRect, m);
}

// ToMatrix must agree with RotateAxis, and FromMatrix must undo it in each
// of its four branches (trace positive, then x, y or z dominant).
TEST(Quat, MatrixRoundTripInEveryBranch) {
  // The trace of a rotation is 1 + 2 cos(angle): about 2.65 at 0.6, but about -0.98 at 3.0, where
  // the largest axis component picks the branch.
  const struct {
    TVec3 axis;
    float angle;
  } cases[] = {
      {TVec3(0.3f, -0.5f, 0.8f), 0.6f},  // trace > 0
      {TVec3(1, 0.1f, 0), 3.0f},          // x dominant
      {TVec3(0.1f, 1, 0.2f), 3.0f},       // y dominant
      {TVec3(0, 0.1f, 1), 3.0f},          // z dominant
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.axis.x << "," << c.axis.y << "," << c.axis.z);
    TVec3 unit = c.axis;
    unit.Normalize();
    const TQuat q = FromAxisAngle(c.axis, c.angle);

    TMat4 fromQuat;
    q.ToMatrix(fromQuat);
    TMat4 fromAxis;
    fromAxis.RotateAxis(unit, c.angle);
    ExpectNear(fromQuat, fromAxis);

    TQuat back;
    back.FromMatrix(fromAxis);
    ExpectSameRotation(back, q);
  }
}

TEST(Quat, FromMatrixIgnoresScaleAndTranslation) {
  TMat4 m;
  m.RotateAxis(TVec3(0, 1, 0), 0.5f).Scale(2, 2, 2).Translate(TVec3(9, 9, 9));
  m(0, 3) = 7;  // not part of the rotation either
  TQuat q;
  q.FromMatrix(m);
  ExpectSameRotation(q, FromAxisAngle(TVec3(0, 1, 0), 0.5f));

  TMat4 half;
  half.RotateZ(kPi);
  q.FromMatrix(half);
  ExpectNear(q, TVec4(0, 0, 1, 0));
}

TEST(Quat, SlerpTakesTheShorterArcAndBlendsNearNeighbours) {
  const TQuat a = FromAxisAngle(TVec3(0, 0, 1), 0);
  // The half angle is 60 degrees, so the dot is 0.5 and a + b has length sqrt(1 + 1 + 2 * 0.5) =
  // sqrt(3), the divisor used below.
  const TQuat b = FromAxisAngle(TVec3(0, 0, 1), 2 * std::acos(0.5f));  // dot 0.5
  TQuat r;

  ExpectNear(r.Slerp(a, b, 0), a);
  ExpectNear(r.Slerp(a, b, 1), b);
  ExpectNear(r.Slerp(a, b, 0.5f), (a + b) / std::sqrt(3.0f));

  // -b is the same rotation as b; the result must not swing the long way.
  ExpectSameRotation(r.Slerp(a, -b, 0.5f), FromAxisAngle(TVec3(0, 0, 1), std::acos(0.5f)));
  EXPECT_GT(QL51::DotProduct(r, a), 0);

  // A quaternion and its negation: every t gives the first one.
  for (float t : {0.0f, 0.3f, 1.0f}) ExpectNear(r.Slerp(b, -b, t), b);

  const TQuat near1(0, 0, std::sqrt(1 - 0.995f * 0.995f), 0.995f);  // dot with a 0.995
  // The weights are 1 - t and t for t = 0.4; the straight blend is shorter than 1, hence the
  // Normalize.
  TVec4 blend = 0.6f * a + 0.4f * near1;
  ExpectNear(r.Slerp(a, near1, 0.4f), blend.Normalize());

  // The result may alias an argument.
  TQuat self = a;
  ExpectNear(self.Slerp(self, b, 1), b);
}

TEST(Quat, Constants) {
  ExpectNear(TQuat::IDENTITY, TVec4(0, 0, 0, 1));
  TMat4 m;
  TQuat::IDENTITY.ToMatrix(m);
  // Matrix equality is bitwise, so ToMatrix may not leave even a negative zero here.
  EXPECT_EQ(m, TMat4::IDENTITY);
  // The lowest finite float, which, unlike a NaN, can be found again with a plain comparison.
  EXPECT_EQ(TQuat::INVALID.x, -3.4028235e38f);
  EXPECT_EQ(TQuat::INVALID.w, -3.4028235e38f);
}

}  // namespace
