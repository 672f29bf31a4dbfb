/*
 * Presents a rectangle of a backing texture as a texture in its own right: Create refuses a null
 * backing, the constructor turns the rectangle into fractions of the backing's size, and GetUV
 * hands these out.
 */
#include "zv/proxy_texture.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TProxyTexture, TTexture, ZV_OWN_CLASS_ID(TProxyTexture))

TProxyTexture::TProxyTexture(const str& name, const TRect& rect, boost::shared_ptr<TTexture> backing, bool rotated)
    : TTexture(name), mBacking(backing), mRect(rect), mRotated(rotated) {
  const float w = float(backing->GetWidth()), h = float(backing->GetHeight());
  // Offset and size, not two corners: 64,0 to 128,32 in a 256 by 128 backing gives 0.25, 0, 0.25,
  // 0.25.
  mUV[0] = w ? float(rect.left) / w : 0;
  mUV[1] = h ? float(rect.top) / h : 0;
  mUV[2] = w ? float(rect.right - rect.left) / w : 0;
  mUV[3] = h ? float(rect.bottom - rect.top) / h : 0;
  mLoadState = kLoaded;
}

boost::shared_ptr<TProxyTexture> TProxyTexture::Create(const str& name, const TRect& rect,
                                                       boost::shared_ptr<TTexture> backing, bool rotated) {
  if (!backing) return boost::shared_ptr<TProxyTexture>();
  return boost::shared_ptr<TProxyTexture>(new TProxyTexture(name, rect, backing, rotated));
}

// A rotated 64 by 32 rectangle reports 32 by 64.
unsigned TProxyTexture::GetWidth() const { return unsigned(mRotated ? mRect.Height() : mRect.Width()); }
unsigned TProxyTexture::GetHeight() const { return unsigned(mRotated ? mRect.Width() : mRect.Height()); }

bool TProxyTexture::GetUV(float* uv, bool* rotated) {
  if (uv) {
    for (int i = 0; i < 4; ++i) uv[i] = mUV[i];
  }
  if (rotated) *rotated = mRotated;
  return true;
}

}  // namespace QL51
