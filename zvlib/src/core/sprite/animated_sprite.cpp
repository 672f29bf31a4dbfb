/*
 * Draws one frame of an animated texture, chosen by the caller or by a running 2D animation. While
 * an animation runs, Draw updates it and takes over its texture and frame before drawing. The
 * sprite keeps its own frame in mFrame and writes it to the texture again before drawing or hit
 * testing, because the texture has a single current frame that several sprites may share.
 */
#include "zv/animated_sprite.h"

#include "zv/animated_texture.h"
#include "zv/animation_instance_2d.h"

namespace QL51 {

TSprite* TAnimatedSpriteDynamicCreate() { return new TAnimatedSprite(0); }

ZV_IMPLEMENT_IDENTITY(TAnimatedSprite, TSprite, ZV_FACTORY_CLASS_ID(TAnimatedSpriteDynamicCreate))

TAnimatedSprite::TAnimatedSprite(int layer) : TSprite(layer) {}

TAnimatedSprite::~TAnimatedSprite() {
  if (mInstance) mInstance->Reset();
  mInstance.reset();
  mAnimatedTexture.reset();
}

boost::shared_ptr<TAnimatedSprite> TAnimatedSprite::Create(int layer) {
  return boost::shared_ptr<TAnimatedSprite>(new TAnimatedSprite(layer));
}

void TAnimatedSprite::SetTexture(boost::shared_ptr<TTexture> texture) {
  TSprite::SetTexture(texture);
  // Empty when the texture is not an animated one; the sprite then draws as a plain TSprite and
  // GetNumFrames reports 1.
  mAnimatedTexture = texture ? texture->GetCast<TAnimatedTexture>() : boost::shared_ptr<TAnimatedTexture>();
  if (texture) SetCurrentFrame(0);
}

// Accepts -1 and ignores anything lower. A frame past the end is still stored in mFrame, but the
// texture and the animation are not told of it.
void TAnimatedSprite::SetCurrentFrame(int frame) {
  if (frame < -1) return;
  mFrame = frame;
  if (mAnimatedTexture && frame < mAnimatedTexture->GetNumFrames()) {
    mAnimatedTexture->SetCurrentFrame(frame);
    if (mInstance) mInstance->SetCurrentFrame(frame);
  }
}

int TAnimatedSprite::GetNumFrames() const { return mAnimatedTexture ? mAnimatedTexture->GetNumFrames() : 1; }

void TAnimatedSprite::Play(const str& timeline) {
  if (!mAnimatedTexture) return;
  Play(mAnimatedTexture->Get2dAnimation(timeline));
}

// A null timeline stops the current animation, so playing an unknown name ends up the same as Stop
// if the lookup yields null.
void TAnimatedSprite::Play(const boost::shared_ptr<T2dAnimation>& timeline) {
  if (!timeline) {
    Stop();
    return;
  }
  mInstance = T2dAnimationInstance::Create(timeline, boost::shared_ptr<TClock>());
}

void TAnimatedSprite::Stop() {
  if (!mInstance) return;
  mInstance->Reset();
  mInstance.reset();
}

void TAnimatedSprite::Draw(const TDrawSpec& parent, int depth) {
  if (mInstance) {
    mInstance->Update();
    // SetTexture goes back to frame 0, so the animation's frame has to be set after it.
    if (boost::shared_ptr<TAnimatedTexture> moved = mInstance->GetNewTexture()) SetTexture(moved);
    SetCurrentFrame(mInstance->GetCurrentFrame());
  }
  if (mAnimatedTexture) mAnimatedTexture->SetCurrentFrame(mFrame);
  TSprite::Draw(parent, depth);
}

bool TAnimatedSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int unused, int depth) {
  if (mAnimatedTexture) mAnimatedTexture->SetCurrentFrame(mFrame);
  return TSprite::HitTest(point, parent, unused, depth);
}

TRect TAnimatedSprite::GetRect(const TDrawSpec& parent, int depth) {
  TDrawSpec copy = parent;
  if (mAnimatedTexture) {
    TMat3 frameTransform;
    if (mAnimatedTexture->GetFrameTransform(mAnimatedTexture->GetCurrentFrame(), &frameTransform)) {
      copy.mTransform = frameTransform * copy.mTransform;
    }
  }
  // Unless the sprite has a centre of its own, the frame's registration point is lent to the draw
  // spec for the base class call. The flag is cleared again afterwards, so the next call fetches
  // the point for whatever frame is current then.
  const bool setCentre = mAnimatedTexture && !(mDrawSpec.mFlags & TDrawSpec::kUseCenter);
  if (setCentre) {
    mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mDrawSpec.mCenter = mAnimatedTexture->GetRegistrationPoint(mFrame);
  }
  if (mAnimatedTexture) mAnimatedTexture->SetCurrentFrame(mFrame);
  const TRect rect = TSprite::GetRect(copy, depth);
  if (setCentre) mDrawSpec.mFlags &= ~uint32_t(TDrawSpec::kUseCenter);
  return rect;
}

}  // namespace QL51
