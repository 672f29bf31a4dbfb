// The GL work of texture storage, through the GL state cache: drawing into
// a texture or the display, textured and plain rectangles in that target's
// pixels, reading its pixels, and making a storage the bound texture for an
// upload.
#pragma once

#include "zv/color.h"

namespace QL51 {

class TGLESTextureData;

// While it lives, drawing goes to the storage (null: the display) of the
// given size: a pixel projection whose origin is the target's first row
// (the image's top row for a texture, the top of the display for the
// display), no blending, no scissor, colour and alpha writes on. The
// wanted state is put back after.
class TTextureTarget {
 public:
  TTextureTarget(TGLESTextureData* storage, int width, int height);
  ~TTextureTarget();
  TTextureTarget(const TTextureTarget&) = delete;
  TTextureTarget& operator=(const TTextureTarget&) = delete;

  void FillRect(int left, int top, int right, int bottom, TColor32 colour);
  // The texture's coordinates (u0, v0)-(u1, v1) over the rectangle.
  void DrawTexturedRect(TGLESTextureData* texture, int left, int top, int right, int bottom, float u0, float v0,
                        float u1, float v1);
  // BGRA rows of the target's area into an image `destinationWidth` pixels
  // wide.
  void ReadPixels(int x, int y, int width, int height, unsigned destinationWidth, unsigned char* destination);

 private:
  bool mBlend;
  bool mScissor;
  bool mColourWrite;
  bool mAlphaWrite;
  TGLESTextureData* mTexture;
  TColor32 mColour;
};

// While it lives, the storage is GL's bound texture, as the state cache
// knows; the cache's wanted texture is put back after.
class TBoundForUpload {
 public:
  explicit TBoundForUpload(TGLESTextureData* storage);
  ~TBoundForUpload();
  TBoundForUpload(const TBoundForUpload&) = delete;
  TBoundForUpload& operator=(const TBoundForUpload&) = delete;

 private:
  TGLESTextureData* mPrevious;
};

// No texture bound, as the state cache knows, for code that binds its own
// new texture and unbinds it again.
void zvUnbindTextureForUpload();

}  // namespace QL51
