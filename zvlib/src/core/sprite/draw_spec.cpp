/*
 * Builds a sprite's drawing settings and combines them with its parent's. Points are row vectors,
 * so the position sits in row 2 and the child's matrix stands left of the parent's.
 */
#include "zv/draw_spec.h"

namespace QL51 {

TDrawSpec::TDrawSpec(const TVec2& position, float alpha, float scale, uint32_t flags)
    : mTransform(),
      mCenter(0, 0),
      mTint(1, 1, 1, 1),
      mAlpha(alpha),
      mSrcLeft(0),
      mSrcTop(0),
      mSrcRight(0),
      mSrcBottom(0),
      mFlags(flags),
      mFrame(-1),
      mBlendMode(-1) {
  if (scale != 1.0f) mTransform.Scale(scale);
  mTransform.SetRow(2, TVec3(position.x, position.y, 1));
}

TDrawSpec TDrawSpec::GetRelative(const TDrawSpec& parent) const {
  TDrawSpec out(*this);
  out.mTransform = mTransform * parent.mTransform;
  // Flips cancel out: a flipped child in a flipped parent is drawn unflipped. Other parent flags
  // are not passed on.
  out.mFlags = mFlags ^ (parent.mFlags & (kFlipH | kFlipV));
  out.mAlpha = mAlpha * parent.mAlpha;
  if (mFrame == -1) out.mFrame = parent.mFrame;
  return out;
}

}  // namespace QL51
