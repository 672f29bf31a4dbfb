// The texture asset as far as the application shell needs it: a named asset
// that can be drawn with a draw record (drawing nothing here) and the legacy
// flip switch. The rendering subsystem's textures replace it.
#pragma once

#include "zv/asset.h"
#include "zv/draw_spec.h"

namespace QL51 {

class TTexture : public TAsset {
  ZV_CLASS_IDENTITY(TTexture)

 public:
  explicit TTexture(const str& name = str()) : mName(name) {}
  ~TTexture() override;

  bool Process() override { return true; }
  virtual void DrawSprite(const TDrawSpec&) { ++mDraws; }
  unsigned GetDrawCount() const { return mDraws; }
  const str& GetName() const { return mName; }

  // Draw-record flips turn about the image's centre unless this is set.
  static void SetLegacyFlip() { sLegacyFlip = true; }
  static bool IsLegacyFlip() { return sLegacyFlip; }

 private:
  str mName;
  unsigned mDraws = 0;
  static bool sLegacyFlip;
};

}  // namespace QL51
