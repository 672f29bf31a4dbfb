// The least surface texture: its pixels live in GL storage, which is device
// code, so it sits beside the storage.
#include "zv/surface_texture.h"

#include "iphone/render/gles_texture_data.h"
#include "zv/proxy_texture.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TSurfaceTexture, TTexture, ZV_OWN_CLASS_ID(TSurfaceTexture))

TSurfaceTexture::TSurfaceTexture(unsigned width, unsigned height, bool alpha, ETextureTypes type, const str& name)
    : TTexture(name),
      mWidth(width),
      mHeight(height),
      mAlpha(alpha),
      mType(type),
      mData(new TGLESTextureData(width, height, alpha, type == kSlow, type == kRenderTarget, name)) {
  mLoadState = kLoaded;
}

TSurfaceTexture::~TSurfaceTexture() { delete mData; }

boost::shared_ptr<TTexture> TSurfaceTexture::Create(unsigned width, unsigned height, bool alpha, ETextureTypes type,
                                                    const str& name) {
  return boost::shared_ptr<TTexture>(new TSurfaceTexture(width, height, alpha, type, name));
}

boost::shared_ptr<TSurfaceTexture> TSurfaceTexture::FromTexture(const boost::shared_ptr<TTexture>& texture) {
  if (!texture) return boost::shared_ptr<TSurfaceTexture>();
  if (const boost::shared_ptr<TProxyTexture> proxy = texture->GetSharedCast<TProxyTexture>()) {
    return FromTexture(proxy->GetBackingTexture());
  }
  return texture->GetSharedCast<TSurfaceTexture>();
}

void TSurfaceTexture::SetPixels(const TColor32* pixels) { mData->SetPixels(pixels); }

}  // namespace QL51
