// A named rectangle of a backing texture: frames of animated textures and
// other sub-images. It draws the backing texture with its rectangle as the
// source, so that proxies of one texture batch together.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/geometry.h"
#include "zv/texture.h"

namespace QL51 {

class TProxyTexture : public TTexture {
  ZV_CLASS_IDENTITY(TProxyTexture)

 public:
  // Registered under `name` (and its short forms) and loaded; empty when
  // `backing` is. `rotated`: the rectangle is stored turned a quarter in the
  // backing texture.
  static boost::shared_ptr<TProxyTexture> Create(const str& name, const TRect& rect,
                                                 boost::shared_ptr<TTexture> backing, bool rotated);

  boost::shared_ptr<TTexture> GetBackingTexture() const { return mBacking; }
  const TRect& GetRect() const { return mRect; }

  void Release() override {}
  void Restore() override {}
  using TTexture::DrawSprite;
  void DrawSprite(const TDrawSpec& spec) override;
  void CopyPixels(int, int, const TRect*, boost::shared_ptr<TTexture>) override {}
  bool Lock(TColor32**, unsigned*, ELockModes) override { return false; }
  void Unlock() override {}
  unsigned GetWidth() const override;
  unsigned GetHeight() const override;
  str GetName() const override { return mName; }
  bool IsSlow() const override { return mBacking->IsSlow(); }
  bool IsRenderTarget() const override { return mBacking->IsRenderTarget(); }
  bool HasAlpha() const override { return mBacking->HasAlpha(); }
  void Clear() override {}
  bool Save(const str&, float) override { return false; }
  void GetRenderVerts(const TDrawSpec& spec, TVec2* corners, TVec2* uv) const override;
  bool IsRotated() const override { return mRotated; }
  bool IsNoRotate() const override { return mNoRotate; }
  bool IsProxyTexture() const override { return true; }
  // The rectangle over the backing storage: u, v, du, dv.
  bool GetUV(float* uv, bool* rotated) override;
  TPoint GetInternalSize() const { return TPoint(0, 0); }
  void MarkMemoryUsed() {}

 private:
  TProxyTexture() = default;

  boost::shared_ptr<TTexture> mBacking;
  float mUV[4] = {0, 0, 0, 0};
  TRect mRect;
  bool mRotated = false;
  bool mNoRotate = false;
  str mName;
};

}  // namespace QL51
