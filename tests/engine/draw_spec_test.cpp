/*
 * Checks how a draw spec is built from position, alpha, scale and flags, and how a child's spec is
 * combined with its parent's.
 */
#include "zv/draw_spec.h"

#include <gtest/gtest.h>

using QL51::TDrawSpec;
using QL51::TVec2;

TEST(DrawSpec, BuiltFromPositionAlphaScaleAndFlags) {
  const TDrawSpec draw(TVec2(10, 20), 0.5f, 2.0f, TDrawSpec::kFlipH);
  EXPECT_EQ(draw.mTransform(0, 0), 2.0f);
  EXPECT_EQ(draw.mTransform(1, 1), 2.0f);
  // The position sits in row 2 of the matrix, the scale on its diagonal.
  EXPECT_EQ(draw.mTransform(2, 0), 10.0f);
  EXPECT_EQ(draw.mTransform(2, 1), 20.0f);
  EXPECT_EQ(draw.mTransform(2, 2), 1.0f);
  EXPECT_EQ(draw.mTint, QL51::TColor(1, 1, 1, 1));
  EXPECT_EQ(draw.mAlpha, 0.5f);
  EXPECT_EQ(draw.mFlags, 1u);
  EXPECT_EQ(draw.mFrame, -1);
  EXPECT_EQ(draw.mBlendMode, -1);
  EXPECT_EQ(draw.mSrcRight, 0);
}

TEST(DrawSpec, ChildPlacedInItsParent) {
  TDrawSpec parent(TVec2(100, 0), 0.5f, 2.0f, TDrawSpec::kFlipH | TDrawSpec::kUseCenter);
  parent.mFrame = 4;
  TDrawSpec child(TVec2(5, 5), 0.5f, 1.0f, TDrawSpec::kFlipH | TDrawSpec::kFlipV);
  const TDrawSpec placed = child.GetRelative(parent);
  // The child's offset is scaled by the parent, then moved.
  EXPECT_EQ(placed.mTransform(2, 0), 110.0f);
  // Across it is 100 + 2 * 5 = 110, down 0 + 2 * 5 = 10.
  EXPECT_EQ(placed.mTransform(2, 1), 10.0f);
  EXPECT_EQ(placed.mAlpha, 0.25f);
  // Mirroring twice cancels; other parent flags are not inherited.
  EXPECT_EQ(placed.mFlags, static_cast<uint32_t>(TDrawSpec::kFlipV));
  // The child's frame was never set, so the parent's 4 shows through.
  EXPECT_EQ(placed.mFrame, 4);
}
