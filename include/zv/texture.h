// The texture asset in its least form until the texture issue brings the
// texture kinds and loading: a named asset that can be drawn with a draw
// record (counted here), the size and kind questions the renderer asks, and
// empty textures made by the program (TSurfaceTexture, in GL storage).
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/asset.h"
#include "zv/draw_spec.h"

namespace QL51 {

class TTexture : public TAsset {
  ZV_CLASS_IDENTITY(TTexture)

 public:
  // The kind of storage an empty texture is made with.
  enum ETextureTypes {
    kNormal = 0,
    kRenderTarget = 1,
    kProgramFilled = 2,
    kSlow = 3,
    kNotReloaded = 4,
    kProgramFilledNotReloaded = 5,
  };

  explicit TTexture(const str& name = str()) : mName(name) {}
  ~TTexture() override;

  bool Process() override { return true; }
  virtual void DrawSprite(const TDrawSpec&) { ++mDraws; }
  unsigned GetDrawCount() const { return mDraws; }
  const str& GetName() const { return mName; }

  // Pixels of the image.
  virtual unsigned GetWidth() const { return 0; }
  virtual unsigned GetHeight() const { return 0; }
  // Kept in main memory only, and drawn without a texture.
  virtual bool IsSlow() const { return false; }
  virtual bool IsRenderTarget() const { return false; }
  virtual bool HasAlpha() const { return false; }
  virtual bool IsProxyTexture() const { return false; }
  virtual bool IsSurfaceTexture() const { return false; }
  // When the image fills only part of its GL texture: the offset and scale
  // of its texture coordinates (u, v, du, dv) and whether it is stored
  // turned; false when coordinates need no remapping.
  virtual bool GetUV(float*, bool*) { return false; }

  // An empty texture, cleared to transparent black.
  static boost::shared_ptr<TTexture> Create(unsigned width, unsigned height, bool alpha, ETextureTypes type,
                                            const str& name);

  // Draw-record flips turn about the image's centre unless this is set.
  static void SetLegacyFlip() { sLegacyFlip = true; }
  static bool IsLegacyFlip() { return sLegacyFlip; }

 private:
  str mName;
  unsigned mDraws = 0;
  static bool sLegacyFlip;
};

}  // namespace QL51
