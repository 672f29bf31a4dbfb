// The GL work of texture storage: drawing into a texture or the display
// through a framebuffer object, and textured or plain rectangles in the
// pixels of that target.
#pragma once

#include "zv/color.h"

namespace QL51 {

// While it lives, GL draws into the texture (0: the display) of the given
// size, with a pixel projection whose origin is the target's first row
// (the image's top row for a texture, the top of the display for the
// display), no blending and no scissor. Everything is put back after.
class TTextureTarget {
 public:
  TTextureTarget(unsigned glTexture, int width, int height);
  ~TTextureTarget();
  TTextureTarget(const TTextureTarget&) = delete;
  TTextureTarget& operator=(const TTextureTarget&) = delete;

  bool IsValid() const { return mValid; }
  // A rectangle in target pixels.
  void FillRect(int left, int top, int right, int bottom, TColor32 colour);
  // The texture's coordinates (u0, v0)-(u1, v1) over the rectangle.
  void DrawTexturedRect(unsigned glTexture, int left, int top, int right, int bottom, float u0, float v0, float u1,
                        float v1);

 private:
  unsigned mFramebuffer = 0;
  int mPreviousFramebuffer = 0;
  int mPreviousViewport[4] = {0, 0, 0, 0};
  bool mBlend = false;
  bool mScissor = false;
  bool mValid = false;
};

}  // namespace QL51
