// The GL storage of a texture, in its least form until the texture issue
// brings the real one (residency, slow textures kept in memory, PVR data,
// restoring after a lost context): one GL texture of the image's own size,
// its filtering and wrap settings sent when they change, pixels uploaded
// from BGRA words or filled with a colour.
#pragma once

#include <cstdint>

#include "zv/color.h"
#include "zv/effect.h"
#include "zv/str.h"

namespace QL51 {

class TGLESTextureData {
 public:
  TGLESTextureData(unsigned width, unsigned height, bool alpha, bool slow, bool renderTarget,
                   const str& name);
  ~TGLESTextureData();
  TGLESTextureData(const TGLESTextureData&) = delete;
  TGLESTextureData& operator=(const TGLESTextureData&) = delete;

  unsigned GetGlName() const { return mGlName; }
  unsigned GetWidth() const { return mWidth; }
  unsigned GetHeight() const { return mHeight; }
  bool HasAlpha() const { return mAlpha; }
  bool IsSlow() const { return mSlow; }
  bool IsRenderTarget() const { return mRenderTarget; }
  const str& GetName() const { return mName; }

  // GL_TEXTURE_2D on with this texture bound / off with none bound.
  void ActivateTexture();
  static void DeactivateTexture();
  // Recency for residency; nothing is evicted in this form.
  void SetMostRecentTexture() {}
  // Sends the filtering and wrap settings that changed; the texture is bound.
  void UpdateTextureSettings();
  void SetFilteringMode(TBasicEffect::EFilteringMode mode) { mWantedFilter = mode; }
  void SetTextureMapMode(TBasicEffect::ETextureMapMode u, TBasicEffect::ETextureMapMode v) {
    mWantedWrapU = u;
    mWantedWrapV = v;
  }

  // Replaces every pixel from rows of BGRA words, top row first.
  void SetPixels(const TColor32* pixels);
  // Fills the pixels of the rectangle (right and bottom exclusive).
  void FillRect(int left, int top, int right, int bottom, const TColor& color);

 private:
  void Upload(int x, int y, int width, int height, const TColor32* pixels);

  unsigned mGlName = 0;
  unsigned mWidth;
  unsigned mHeight;
  bool mAlpha;
  bool mSlow;
  bool mRenderTarget;
  str mName;
  int mWantedFilter = TBasicEffect::kFilterLinear;
  int mWantedWrapU = TBasicEffect::kMapClamp;
  int mWantedWrapV = TBasicEffect::kMapClamp;
  int mSentFilter = -1;
  int mSentWrapU = -1;
  int mSentWrapV = -1;
};

}  // namespace QL51
