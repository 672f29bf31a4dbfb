/*
 * Effects hold render state and hand it to the device when a draw needs it. The renderer first
 * asks CheckDirty whether the state has changed, then for each effect in the chain calls Commit to
 * set the device's modes and Draw to pass the vertices to the draw cache. Each derived class
 * commits and copies its own layer and calls its base for the rest, and the next-effect links make
 * a chain of passes over the same vertices.
 */
#include "zv/effect.h"

#include "core/render/draw_cache.h"
#include "core/render/effect_lights.h"
#include "core/render/renderer_data.h"
#include "zv/renderer_impl.h"

namespace QL51 {

ZV_IMPLEMENT_ROOT_IDENTITY(TEffect, ZV_OWN_CLASS_ID(TEffect))
ZV_IMPLEMENT_IDENTITY(TBasicEffect, TEffect, ZV_OWN_CLASS_ID(TBasicEffect))
ZV_IMPLEMENT_IDENTITY(T2dEffect, TBasicEffect, ZV_OWN_CLASS_ID(T2dEffect))
ZV_IMPLEMENT_IDENTITY(T3dEffect, TBasicEffect, ZV_OWN_CLASS_ID(T3dEffect))

TEffect::TEffect()
    : mBlendMode(kBlendAlpha),
      mCullMode(kCullNone),
      mColorWrite(true),
      mAlphaWrite(true),
      mZBufferTest(false),
      mZBufferWrite(false),
      mAlphaTest(0),
      mDirty(false) {}

TEffect::~TEffect() {}

void TEffect::CopyEffectFields(const TEffect& other) {
  // The link is copied, not the effect behind it, so the original and the copy share the rest of
  // the chain and a change to a later effect shows in both.
  mNextEffect = other.mNextEffect;
  mBlendMode = other.mBlendMode;
  mCullMode = other.mCullMode;
  mColorWrite = other.mColorWrite;
  mAlphaWrite = other.mAlphaWrite;
  mZBufferTest = other.mZBufferTest;
  mZBufferWrite = other.mZBufferWrite;
  mAlphaTest = other.mAlphaTest;
  mDirty = other.mDirty;
}

boost::shared_ptr<TEffect> TEffect::Clone() const {
  boost::shared_ptr<TEffect> copy(new TEffect());
  copy->CopyEffectFields(*this);
  return copy;
}

void TEffect::SetNextEffect(const boost::shared_ptr<TEffect>& next) {
  // An unchanged link returns early, so that setting it again does not mark the effect dirty and
  // force a flush.
  if (next == mNextEffect) return;
  mNextEffect = next;
  mDirty = true;
}

void TEffect::SetBlendMode(EBlendMode mode) {
  Update(mBlendMode, mode);
  // Blending off and copying ignore alpha, so no alpha test may hold back
  // the pixels they write.
  if ((mBlendMode == kBlendNone || mBlendMode == kBlendCopy) && mAlphaTest != 0) {
    mAlphaTest = 0;
    mDirty = true;
  }
}

bool TEffect::Commit(TRendererImpl* impl, TRendererData*) {
  impl->SetBlendMode(mBlendMode);
  impl->SetColorWrite(mColorWrite);
  impl->SetAlphaWrite(mAlphaWrite);
  impl->SetAlphaTest(mAlphaTest);
  impl->SetCullMode(mCullMode);
  impl->SetZBufferTest(mZBufferTest);
  impl->SetZBufferWrite(mZBufferWrite);
  return true;
}

void TEffect::Draw(TRendererData* data, TRenderer::EDrawType type, const TVertexSet& verts,
                   const unsigned short* indices, unsigned int count) {
  if (indices) {
    data->mDrawCache->DrawIndexedVertices(type, verts, indices, count);
  } else {
    data->mDrawCache->DrawVertices(type, verts);
  }
}

// Clears and reports one dirty effect per call, the first in the chain. If this effect and the
// next are both dirty, the first call clears this one, the second clears the next, and the third
// returns false.
bool TEffect::CheckDirty() {
  if (mDirty) {
    mDirty = false;
    return true;
  }
  return mNextEffect ? mNextEffect->CheckDirty() : false;
}

void TEffect::Set3dDefaults() {
  mCullMode = kCullCwFront;
  mZBufferTest = true;
  mZBufferWrite = true;
}

boost::shared_ptr<TTexture> TEffect::GetTexture() const { return boost::shared_ptr<TTexture>(); }

TBasicEffect::TBasicEffect() : mFilteringMode(kFilterLinear), mMapModeU(kMapClamp), mMapModeV(kMapClamp) {}

void TBasicEffect::CopyBasicFields(const TBasicEffect& other) {
  CopyEffectFields(other);
  mTexture = other.mTexture;
  mFilteringMode = other.mFilteringMode;
  mMapModeU = other.mMapModeU;
  mMapModeV = other.mMapModeV;
}

boost::shared_ptr<TEffect> TBasicEffect::Clone() const {
  boost::shared_ptr<TBasicEffect> copy(new TBasicEffect());
  copy->CopyBasicFields(*this);
  return copy;
}

bool TBasicEffect::Commit(TRendererImpl* impl, TRendererData* data) {
  impl->SetFilteringMode(mFilteringMode);
  impl->SetTextureMapMode(mMapModeU, mMapModeV, 0);
  return TEffect::Commit(impl, data);
}

void TBasicEffect::Set3dDefaults() {
  mMapModeU = kMapRepeat;
  mMapModeV = kMapRepeat;
  TEffect::Set3dDefaults();
}

boost::shared_ptr<T2dEffect> T2dEffect::Create() { return boost::shared_ptr<T2dEffect>(new T2dEffect()); }

boost::shared_ptr<TEffect> T2dEffect::Clone() const {
  boost::shared_ptr<T2dEffect> copy(new T2dEffect());
  copy->CopyBasicFields(*this);
  return copy;
}

T3dEffect::T3dEffect() : mOwnAmbient(false), mShadeMode(kShadeSmooth) {
  for (TLight& light : mLights) light.enabled = false;
  TBasicEffect::Set3dDefaults();
}

boost::shared_ptr<T3dEffect> T3dEffect::Create() { return boost::shared_ptr<T3dEffect>(new T3dEffect()); }

boost::shared_ptr<TEffect> T3dEffect::Clone() const {
  boost::shared_ptr<T3dEffect> copy(new T3dEffect());
  copy->Copy3dFields(*this);
  return copy;
}

void T3dEffect::Copy3dFields(const T3dEffect& other) {
  CopyBasicFields(other);
  mMaterial = other.mMaterial;
  for (int i = 0; i < kLightCount; ++i) mLights[i] = other.mLights[i];
  mAmbientColor = other.mAmbientColor;
  mOwnAmbient = other.mOwnAmbient;
  mShadeMode = other.mShadeMode;
}

// An index out of range is ignored. The light is not compared with the old one, so every accepted
// call marks the effect dirty.
void T3dEffect::SetLight(int index, const TLight& light) {
  if (index < 0 || index >= kLightCount) return;
  mLights[index] = light;
  mDirty = true;
}

// The first call marks the effect dirty even if the colour equals the stored one, because Commit
// then switches from the scene's ambient colour to this one.
void T3dEffect::SetAmbientColor(const TColor& color) {
  Update(mAmbientColor, color);
  if (!mOwnAmbient) {
    mOwnAmbient = true;
    mDirty = true;
  }
}

bool T3dEffect::Commit(TRendererImpl* impl, TRendererData* data) {
  const bool draw = TBasicEffect::Commit(impl, data);
  impl->SetMaterial(mMaterial);
  impl->SetShadeMode(mShadeMode);
  impl->SetAmbientColor(mOwnAmbient ? mAmbientColor : TRenderer::GetInstance()->GetAmbientColor());
  // Four caps the scene's share: with three own lights enabled one scene light still fits, with
  // four or more none does.
  CommitLights(impl, data, mLights, kLightCount, 4);
  return draw;
}

}  // namespace QL51
