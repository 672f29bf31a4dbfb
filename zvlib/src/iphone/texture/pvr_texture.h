// A PVR texture loaded for the GL texture storage: every mipmap level
// uploaded to a new GL texture, or, for a slow texture, level 0 kept in
// memory as 32-bit pixels. The record only carries the result; whoever takes
// it owns the GL name and the pixels.
#pragma once

#include <cstdint>

#include "zv/color.h"
#include "zv/str.h"

namespace QL51 {

class TPVRTexture {
 public:
  TPVRTexture(unsigned glName, unsigned textureWidth, unsigned textureHeight, unsigned imageWidth,
              unsigned imageHeight, unsigned glFormat, unsigned glType, bool alphaMask, bool hasAlpha,
              TColor32* pixels);

  // The colour file, an optional alpha file (its red gives the alpha of a
  // 4444, 5551 or 8888 colour file) and whether the texture is kept in
  // memory. Null, with a diagnostic line for damaged files, on failure.
  static TPVRTexture* LoadFromFile(const str& colour, const str& alpha, bool slow);

  unsigned mGlName;
  unsigned mImageWidth;
  unsigned mImageHeight;
  unsigned mTextureWidth;
  unsigned mTextureHeight;
  // The GL pixel format of the uncompressed formats, or the compressed
  // internal format.
  unsigned mGlFormat;
  // 0 for the compressed formats.
  unsigned mGlType;
  bool mAlphaMask;
  bool mHasAlpha;
  // A slow texture's level 0, texture width x texture height, allocated with
  // new[]; null for a GPU texture.
  TColor32* mPixels;
};

}  // namespace QL51
