// A named rectangle of a backing texture (animation frames, atlas tiles and
// other sub-images), in its least form until the texture issue: the
// rectangle, its place in the backing texture's coordinates and the backing
// texture itself, which the renderer batches by.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/geometry.h"
#include "zv/texture.h"

namespace QL51 {

class TProxyTexture : public TTexture {
  ZV_CLASS_IDENTITY(TProxyTexture)

 public:
  // Empty when `backing` is.
  static boost::shared_ptr<TProxyTexture> Create(const str& name, const TRect& rect,
                                                 boost::shared_ptr<TTexture> backing, bool rotated);

  boost::shared_ptr<TTexture> GetBackingTexture() const { return mBacking; }
  unsigned GetWidth() const override;
  unsigned GetHeight() const override;
  bool IsSlow() const override { return mBacking->IsSlow(); }
  bool IsRenderTarget() const override { return mBacking->IsRenderTarget(); }
  bool HasAlpha() const override { return mBacking->HasAlpha(); }
  bool IsProxyTexture() const override { return true; }
  bool IsRotated() const { return mRotated; }
  // The rectangle's offset and size over the backing storage.
  bool GetUV(float* uv, bool* rotated) override;

 private:
  TProxyTexture(const str& name, const TRect& rect, boost::shared_ptr<TTexture> backing, bool rotated);

  boost::shared_ptr<TTexture> mBacking;
  float mUV[4];
  TRect mRect;
  bool mRotated;
};

}  // namespace QL51
