#include <gtest/gtest.h>

#include <climits>

#include "zv/geometry.h"

namespace {

using QL51::TPoint;
using QL51::TRect;
using QL51::TURect;

TEST(Point, ArithmeticIsComponentWiseAndWraps) {
  EXPECT_EQ(TPoint(3, 4) - TPoint(5, 1), TPoint(-2, 3));
  EXPECT_EQ(TPoint(3, 4) + TPoint(-5, 1), TPoint(-2, 5));
  EXPECT_EQ(TPoint(INT_MAX, INT_MIN) + TPoint(1, 0), TPoint(INT_MIN, INT_MIN));
  EXPECT_EQ(TPoint(INT_MIN, 0) - TPoint(1, 0), TPoint(INT_MAX, 0));
}

TEST(Rect, UnionAndIntersectTable) {
  const struct {
    TRect a, b, unite, meet;
  } cases[] = {
      // An empty rectangle at the origin still widens a union.
      {{10, 10, 20, 20}, {0, 0, 0, 0}, {0, 0, 20, 20}, {10, 10, 0, 0}},
      // Disjoint rectangles meet in an inverted, empty one.
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 30, 30}, {20, 20, 10, 10}},
      {{0, 0, 10, 10}, {5, -5, 15, 5}, {0, -5, 15, 10}, {5, 0, 10, 5}},
      {{-8, -8, -2, -2}, {-4, -6, 4, 6}, {-8, -8, 4, 6}, {-4, -6, -2, -2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.left << "," << c.a.top << " / " << c.b.left << "," << c.b.top);
    TRect r;
    r.Union(c.a, c.b);
    EXPECT_EQ(r, c.unite);
    r.Intersect(c.a, c.b);
    EXPECT_EQ(r, c.meet);
    EXPECT_EQ(r.IsEmpty(), c.meet.right <= c.meet.left || c.meet.bottom <= c.meet.top);

    // Results built in place from this rectangle.
    r = c.a;
    r.Union(r, c.b);
    EXPECT_EQ(r, c.unite);
    r = c.b;
    r.Intersect(c.a, r);
    EXPECT_EQ(r, c.meet);
  }
}

TEST(Rect, ContainsIsHalfOpen) {
  const TRect r(10, 20, 30, 40);
  EXPECT_TRUE(r.Contains(TPoint(10, 20)));
  EXPECT_TRUE(r.Contains(TPoint(29, 39)));
  EXPECT_FALSE(r.Contains(TPoint(30, 39)));
  EXPECT_FALSE(r.Contains(TPoint(29, 40)));
  EXPECT_FALSE(r.Contains(TPoint(9, 20)));
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 20);
}

// Checking a clipped-away rectangle must leave it empty, never turn it into
// the area between its swapped edges.
TEST(URect, CheckCollapsesInvertedEdges) {
  TRect clipped;
  clipped.Intersect(TRect(0, 0, 10, 10), TRect(20, 20, 30, 30));
  TURect r(clipped);
  r.Check();
  EXPECT_EQ(r, TURect(20, 20, 20, 20));
  EXPECT_TRUE(r.IsEmpty());

  TURect ordered(1, 2, 3, 4);
  ordered.Check();
  EXPECT_EQ(ordered, TURect(1, 2, 3, 4));
}

}  // namespace
