// The one interface through which the engine holds, finds, draws, locks and
// copies an image. A texture is an asset registered under its name; the
// name is a file name, with or without its extension, optionally followed
// by "?" and options ("ui/button.png?noalpha", "bg/sky.jpg?mask=m.png,slow").
// Kinds: surface textures own pixels, proxy textures are rectangles of
// another texture, tile textures live on atlas pages, the null texture
// draws nothing.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/asset.h"
#include "zv/color.h"
#include "zv/draw_spec.h"
#include "zv/geometry.h"
#include "zv/vector_math.h"

namespace QL51 {

class TTexture : public TAsset {
  ZV_CLASS_IDENTITY(TTexture)

 public:
  // The kind of storage a texture made empty gets.
  enum ETextureTypes {
    kNormal = 0,
    // Can be bound as a drawing target; locked read-only only.
    kRenderTarget = 1,
    // Filled by the program (text images); stored as kNormal.
    kProgramFilled = 2,
    // Pixels in main memory only; copied, never drawn as sprites.
    kSlow = 3,
    // Restore keeps the pixels instead of reloading the file.
    kNotReloaded = 4,
    kProgramFilledNotReloaded = 5,
  };

  enum ELockModes {
    kLockReadWrite = 0,
    kLockReadOnly = 1,
    // The buffer's contents are undefined on Lock; it is written on Unlock.
    kLockWriteOnly = 2,
  };

  ~TTexture() override;

  void Release() override {}
  void Restore() override {}

  // Draws centred at the point inside a 2D block: the draw record of the
  // position, alpha, scale and flags, rotated by `angle` radians.
  virtual void DrawSprite(float x, float y, float alpha, float scale, float angle, unsigned flags);
  virtual void DrawSprite(const TDrawSpec& spec) = 0;
  // Copies a rectangle of this image (all of it when null) to (x, y) of the
  // destination; an empty destination is the display.
  virtual void CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> destination) = 0;
  // The pitch is in pixels.
  virtual bool Lock(TColor32** pixels, unsigned* pitch, ELockModes mode) = 0;
  virtual void Unlock() = 0;
  virtual bool IsLocked() const { return false; }
  virtual unsigned GetWidth() const = 0;
  virtual unsigned GetHeight() const = 0;
  virtual str GetName() const = 0;
  virtual bool IsSlow() const = 0;
  virtual bool IsRenderTarget() const = 0;
  virtual bool HasAlpha() const = 0;
  virtual void Clear() = 0;
  // ".png" or ".jpg" files.
  virtual bool Save(const str& fileName, float quality) = 0;
  // The four corners of the drawn quad for the draw record, and (when `uv`
  // is given) the texture coordinates of its first and third corner over
  // the image.
  virtual void GetRenderVerts(const TDrawSpec& spec, TVec2* corners, TVec2* uv) const;
  virtual bool IsRotated() const { return false; }
  virtual bool IsNoRotate() const { return false; }
  virtual bool IsProxyTexture() const { return false; }
  virtual bool IsSurfaceTexture() const { return false; }
  // The window of the image in its storage (u, v, du, dv) when the
  // coordinates over the image need rescaling; false when they do not.
  virtual bool GetUV(float* uv, bool* rotated) = 0;

  // The texture registered under the name, else a surface texture loaded
  // from the file the name resolves to; empty when no file fits.
  static boost::shared_ptr<TTexture> Get(const str& name);
  // The registered texture, or empty.
  static boost::shared_ptr<TTexture> InternalGet(const str& name);
  // The image with the mask's red channel as its alpha.
  static boost::shared_ptr<TTexture> GetMerged(const str& image, str mask);
  // An empty texture, registered and cleared to transparent black.
  static boost::shared_ptr<TTexture> Create(unsigned width, unsigned height, bool alpha, ETextureTypes type,
                                            const str& name);

  // The device's largest texture side, asked once.
  static unsigned GetMaxTextureSize();
  // Forgets the size asked, so that the next call asks again.
  static void ForgetMaxTextureSize();

  // Flips turn the picture inside its own quad rather than about the
  // registration point; set for good.
  static void SetLegacyFlip() { sLegacyFlip = true; }
  static bool IsLegacyFlip() { return sLegacyFlip; }
  // Mirrors about the registration point again (the platform sets the
  // switch once at start-up; tests that start a platform with it put it
  // back).
  static void ForgetLegacyFlip() { sLegacyFlip = false; }

  // This texture as the kind, sharing its ownership, or empty.
  template <class T>
  boost::shared_ptr<T> GetCast() {
    return GetSharedCast<T>();
  }

 private:
  static unsigned sMaxTextureSize;
  static bool sLegacyFlip;
};

// A texture that draws nothing: the value of "no valid texture".
class TNullTexture : public TTexture {
  ZV_CLASS_IDENTITY(TNullTexture)

 public:
  void DrawSprite(const TDrawSpec&) override {}
  using TTexture::DrawSprite;
  void CopyPixels(int, int, const TRect*, boost::shared_ptr<TTexture>) override {}
  bool Lock(TColor32**, unsigned*, ELockModes) override { return false; }
  void Unlock() override {}
  unsigned GetWidth() const override { return 0; }
  unsigned GetHeight() const override { return 0; }
  str GetName() const override { return str(); }
  bool IsSlow() const override { return false; }
  bool IsRenderTarget() const override { return false; }
  bool HasAlpha() const override { return false; }
  void Clear() override {}
  bool Save(const str&, float) override { return false; }
  bool IsNoRotate() const override { return true; }
  bool GetUV(float*, bool*) override { return false; }
};

// The one null texture, made on the first request.
boost::shared_ptr<TTexture> GetInvalidTexture();

}  // namespace QL51
