/*
 * Presents a rectangle of a backing texture as a texture of its own, optionally stored turned on
 * its side. Create works out the rectangle's share of the backing once and registers the proxy
 * with the asset manager if there is one. Drawing moves the source rectangle into the backing's
 * coordinates and passes the work on to the backing.
 */
#include "zv/proxy_texture.h"

#include <string>
#include <utility>

#include "core/texture/texture_options.h"
#include "zv/asset_manager.h"
#include "zv/surface_texture.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TProxyTexture, TTexture, ZV_OWN_CLASS_ID(TProxyTexture))

namespace {

TPoint InternalSizeOf(const boost::shared_ptr<TTexture>& texture) {
  if (boost::shared_ptr<TSurfaceTexture> surface = texture->GetCast<TSurfaceTexture>()) return surface->GetInternalSize();
  if (boost::shared_ptr<TProxyTexture> proxy = texture->GetCast<TProxyTexture>()) return proxy->GetInternalSize();
  return TPoint(0, 0);
}

}  // namespace

// Returns null without a backing. The proxy shares ownership of the backing and so keeps it alive.
boost::shared_ptr<TProxyTexture> TProxyTexture::Create(const str& name, const TRect& rect,
                                                       boost::shared_ptr<TTexture> backing, bool rotated) {
  if (!backing) return boost::shared_ptr<TProxyTexture>();
  boost::shared_ptr<TProxyTexture> proxy(new TProxyTexture());
  proxy->mNoRotate = zvHasOption(name.get_utf8(), "norotate");
  proxy->mBacking = backing;
  const TPoint size = InternalSizeOf(backing);
  proxy->mRect = rect;
  // A backing of unknown size reports 0, and 1 stands in to avoid dividing by zero.
  const float sx = size.x ? float(size.x) : 1.0f;
  const float sy = size.y ? float(size.y) : 1.0f;
  // Left and top, then width and height, as fractions: a rectangle from 64, 32 to 192, 64 on a 256
  // by 128 backing gives 0.25, 0.25, 0.5, 0.25.
  proxy->mUV[0] = float(rect.left) / sx;
  proxy->mUV[1] = float(rect.top) / sy;
  proxy->mUV[2] = float(rect.right - rect.left) / sx;
  proxy->mUV[3] = float(rect.bottom - rect.top) / sy;
  proxy->mRotated = rotated;
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(name, proxy, true);
  proxy->mName = name;
  proxy->mLoadState = kLoaded;
  return proxy;
}

// The size as seen upright, so a rotated rectangle swaps its sides.
unsigned TProxyTexture::GetWidth() const { return unsigned(mRotated ? mRect.Height() : mRect.Width()); }
unsigned TProxyTexture::GetHeight() const { return unsigned(mRotated ? mRect.Width() : mRect.Height()); }

// Either pointer may be null when the caller does not need that part.
bool TProxyTexture::GetUV(float* uv, bool* rotated) {
  if (uv) {
    for (int i = 0; i < 4; ++i) uv[i] = mUV[i];
  }
  if (rotated) *rotated = mRotated;
  return true;
}

void TProxyTexture::DrawSprite(const TDrawSpec& spec) {
  TDrawSpec copy = spec;
  if (copy.mFlags & TDrawSpec::kUseSourceRect) {
    if (mRotated) {
      // The caller's rectangle is in upright coordinates and must be swapped before the offset is
      // added. With mRect at 100, 200, a source corner at 2, 5 becomes 5, 2 and then 105, 202.
      std::swap(copy.mSrcLeft, copy.mSrcTop);
      std::swap(copy.mSrcRight, copy.mSrcBottom);
    }
    copy.mSrcLeft += mRect.left;
    copy.mSrcRight += mRect.left;
    copy.mSrcTop += mRect.top;
    copy.mSrcBottom += mRect.top;
  } else {
    copy.mSrcLeft = mRect.left;
    copy.mSrcTop = mRect.top;
    copy.mSrcRight = mRect.right;
    copy.mSrcBottom = mRect.bottom;
  }
  // Set in both cases, since without a source rectangle from the caller the whole of mRect has to
  // be named.
  copy.mFlags |= TDrawSpec::kUseSourceRect;
  if (mRotated) copy.mFlags |= TDrawSpec::kRotatedSource;
  mBacking->DrawSprite(copy);
}

void TProxyTexture::GetRenderVerts(const TDrawSpec& spec, TVec2* corners, TVec2* uv) const {
  if (!mRotated) {
    TTexture::GetRenderVerts(spec, corners, uv);
    return;
  }
  TDrawSpec copy = spec;
  copy.mFlags |= TDrawSpec::kRotatedSource;
  TTexture::GetRenderVerts(copy, corners, uv);
}

}  // namespace QL51
