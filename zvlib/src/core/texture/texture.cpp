/*
 * Works out where a sprite's corners and source area lie, and finds or makes textures for callers
 * that need no particular class. Lookups ask the asset manager first and fall back on
 * TSurfaceTexture, which reads files. The short DrawSprite packs its arguments into a TDrawSpec
 * for the overload that takes one, and GetRenderVerts turns such a spec into geometry.
 */
#include "zv/texture.h"

#include <utility>

#include "core/texture/device_texture_size.h"
#include "zv/asset_manager.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/surface_texture.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TTexture, TAsset, ZV_OWN_CLASS_ID(TTexture))
ZV_IMPLEMENT_IDENTITY(TNullTexture, TTexture, ZV_OWN_CLASS_ID(TNullTexture))

namespace {

const unsigned kUnknownSize = 0xFFFFFFFFu;

}  // namespace

unsigned TTexture::sMaxTextureSize = kUnknownSize;
bool TTexture::sLegacyFlip = false;

TTexture::~TTexture() {}

unsigned TTexture::GetMaxTextureSize() {
  // The device is asked only while the marker is set, so ForgetMaxTextureSize forces a new query.
  if (sMaxTextureSize == kUnknownSize) sMaxTextureSize = zvDeviceMaxTextureSize();
  return sMaxTextureSize;
}

void TTexture::ForgetMaxTextureSize() { sMaxTextureSize = kUnknownSize; }

void TTexture::DrawSprite(float x, float y, float alpha, float scale, float angle, unsigned flags) {
  if (!TRenderer::Exists() || !TRenderer::GetInstance()->In2d()) return;
  TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
  // An explicit mode 0 replaces whatever mode the spec held.
  if (TPlatform::IsEnabled("fixdrawsprite")) spec.mBlendMode = 0;
  spec.mTransform.Rotate(angle);
  DrawSprite(spec);
}

void TTexture::GetRenderVerts(const TDrawSpec& spec, TVec2* corners, TVec2* uv) const {
  float left = 0, top = 0, right, bottom, w, h;
  const bool rotatedSource = (spec.mFlags & TDrawSpec::kRotatedSource) != 0;
  if (spec.mFlags & TDrawSpec::kUseSourceRect) {
    left = float(spec.mSrcLeft);
    top = float(spec.mSrcTop);
    right = float(spec.mSrcRight);
    bottom = float(spec.mSrcBottom);
    w = right - left;
    h = bottom - top;
    // A rotated source lies on its side in the picture: an area 40 wide and 10 high is drawn 10
    // wide and 40 high. The uv range below keeps the unswapped edges.
    if (rotatedSource) std::swap(w, h);
  } else {
    right = w = float(GetWidth());
    bottom = h = float(GetHeight());
  }
  const TVec2 o = (spec.mFlags & TDrawSpec::kUseCenter) ? -spec.mCenter : TVec2(-w / 2, -h / 2);
  if (!rotatedSource) {
    corners[0] = o;
    corners[1] = o + TVec2(w, 0);
    corners[2] = o + TVec2(w, h);
    corners[3] = o + TVec2(0, h);
  } else {
    // Same rectangle, but the order starts one corner later, which gives the quarter turn.
    corners[0] = o + TVec2(w, 0);
    corners[1] = o + TVec2(w, h);
    corners[2] = o + TVec2(0, h);
    corners[3] = o;
  }
  // In place, corners trade positions and the sprite keeps its area. Otherwise it is mirrored
  // about its origin: with the centre at 0, a span of 0 to 10 becomes -10 to 0.
  if ((spec.mFlags & TDrawSpec::kFlipInPlace) || sLegacyFlip) {
    if (spec.mFlags & TDrawSpec::kFlipV) {
      std::swap(corners[0].y, corners[2].y);
      std::swap(corners[1].y, corners[3].y);
    }
    if (spec.mFlags & TDrawSpec::kFlipH) {
      std::swap(corners[0].x, corners[2].x);
      std::swap(corners[1].x, corners[3].x);
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      if (spec.mFlags & TDrawSpec::kFlipV) corners[i].y = -corners[i].y;
      if (spec.mFlags & TDrawSpec::kFlipH) corners[i].x = -corners[i].x;
    }
  }
  // Comes last, so that flips act in the sprite's own space before it is turned and placed.
  for (int i = 0; i < 4; ++i) corners[i] = corners[i] * spec.mTransform;
  if (uv) {
    const float width = float(GetWidth());
    const float height = float(GetHeight());
    // Fractions of the picture, not of its storage, which may be larger.
    uv[0] = TVec2(left / width, top / height);
    uv[1] = TVec2(right / width, bottom / height);
  }
}

boost::shared_ptr<TTexture> TTexture::InternalGet(const str& name) {
  TAssetManager* manager = TAssetManager::GetInstance();
  if (!manager) return boost::shared_ptr<TTexture>();
  const boost::shared_ptr<TAsset> asset = manager->GetAsset(name);
  // An asset of another class under this name gives null, like a missing one.
  return asset ? asset->GetSharedCast<TTexture>() : boost::shared_ptr<TTexture>();
}

boost::shared_ptr<TTexture> TTexture::Get(const str& name) {
  if (boost::shared_ptr<TTexture> registered = InternalGet(name)) {
    // Kept to the frame's end, as a picture made here is, and for a screen
    // that opens again.
    if (TAssetManager* manager = TAssetManager::GetInstance()) manager->Hold(registered);
    TSurfaceTexture::KeepForReopening(registered->GetCast<TSurfaceTexture>());
    return registered;
  }
  return TSurfaceTexture::Get(name, false);
}

boost::shared_ptr<TTexture> TTexture::GetMerged(const str& image, str mask) {
  // A texture registered as "a.b" is preferred; otherwise the surface version looks for
  // "a?mask=b".
  if (boost::shared_ptr<TTexture> registered = InternalGet(image + "." + mask)) return registered;
  return TSurfaceTexture::GetMerged(image, mask, false);
}

boost::shared_ptr<TTexture> TTexture::Create(unsigned width, unsigned height, bool alpha, ETextureTypes type,
                                             const str& name) {
  return TSurfaceTexture::Create(width, height, alpha, type, false, true, name);
}

boost::shared_ptr<TTexture> GetInvalidTexture() {
  // One instance, made on the first call and shared by all callers.
  static const boost::shared_ptr<TTexture> invalid(new TNullTexture());
  return invalid;
}

}  // namespace QL51
