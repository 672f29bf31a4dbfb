// The draw record every texture draw takes: where and how one image lands
// (transform with the position in its last row, registration centre, tint,
// alpha, source rectangle, flags, frame and a blend-mode override).
#pragma once

#include <cstdint>

#include "zv/color.h"
#include "zv/vector_math.h"

namespace QL51 {

struct TDrawSpec {
  enum EFlags : uint32_t {
    kFlipH = 1,
    kFlipV = 2,
    kUseSourceRect = 4,
    kUseCenter = 8,
    kFlipInPlace = 16,
    kRotatedSource = 32,
  };

  TMat3 mTransform;
  TVec2 mCenter;
  TColor mTint;
  float mAlpha;
  int32_t mSrcLeft;
  int32_t mSrcTop;
  int32_t mSrcRight;
  int32_t mSrcBottom;
  uint32_t mFlags;
  // -1: the parent's frame.
  int32_t mFrame;
  // -1 keeps the drawing effect's blend mode.
  int32_t mBlendMode;

  TDrawSpec() : TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0) {}
  TDrawSpec(const TVec2& position, float alpha, float scale, uint32_t flags);

  // This record placed in its parent's: transforms multiplied (this one
  // first), alphas multiplied, mirror flags combined, the parent's frame
  // taken when this one has none.
  TDrawSpec GetRelative(const TDrawSpec& parent) const;
};

}  // namespace QL51
