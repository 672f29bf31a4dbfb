// The texture kind that owns pixels, in its least form until the texture
// issue brings images from files, masks, locking, copies and saving: an
// empty texture made by the program (a render target, or one whose pixels
// it sets), held in GL storage.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/color.h"
#include "zv/texture.h"

namespace QL51 {

class TGLESTextureData;

class TSurfaceTexture : public TTexture {
  ZV_CLASS_IDENTITY(TSurfaceTexture)

 public:
  // An empty texture of the size, cleared to transparent black.
  static boost::shared_ptr<TTexture> Create(unsigned width, unsigned height, bool alpha, ETextureTypes type,
                                            const str& name);
  // The texture as a surface texture, or empty.
  static boost::shared_ptr<TSurfaceTexture> FromTexture(const boost::shared_ptr<TTexture>& texture);
  ~TSurfaceTexture() override;

  TGLESTextureData* GetTextureData() const { return mData; }
  // Replaces every pixel from rows of 0xAARRGGBB words, top row first.
  void SetPixels(const TColor32* pixels);

  unsigned GetWidth() const override { return mWidth; }
  unsigned GetHeight() const override { return mHeight; }
  bool IsSlow() const override { return mType == kSlow; }
  bool IsRenderTarget() const override { return mType == kRenderTarget; }
  bool HasAlpha() const override { return mAlpha; }
  bool IsSurfaceTexture() const override { return true; }

 private:
  TSurfaceTexture(unsigned width, unsigned height, bool alpha, ETextureTypes type, const str& name);

  unsigned mWidth;
  unsigned mHeight;
  bool mAlpha;
  ETextureTypes mType;
  TGLESTextureData* mData;
};

}  // namespace QL51
