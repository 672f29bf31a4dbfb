// The texture kind that owns pixels: an image loaded from a file (with an
// optional mask image giving its alpha) or an empty image the program makes
// (render targets, text images, captures). The pixels live in a storage
// object of the device (a GPU texture, or main memory for slow textures);
// a texture loads lazily, on the first use that needs its pixels.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/texture.h"

namespace QL51 {

class TRenderer;

class TMutex;
class TTextureData;
struct TTransformedLitVert;

class TSurfaceTexture : public TTexture {
  ZV_CLASS_IDENTITY(TSurfaceTexture)

 public:
  ~TSurfaceTexture() override;

  // The texture of the name: registered, or made and loaded (at once with
  // `loadNow`, which also turns a failed load into an empty result). A name
  // with the option "noqueue" is neither registered nor loaded now.
  static boost::shared_ptr<TSurfaceTexture> Get(const str& name, bool loadNow);
  // A picture read from its file stays uploaded for a screen that opens
  // again, within the asset manager's budget (TAssetManager::Keep); every
  // look-up that hands it out calls this.
  static void KeepForReopening(const boost::shared_ptr<TSurfaceTexture>& texture);
  // The image with the mask's red channel as its alpha, registered as
  // image + "?mask=" + mask; it loads on first use unless `loadNow`.
  static boost::shared_ptr<TSurfaceTexture> GetMerged(const str& image, str mask, bool loadNow);
  static boost::shared_ptr<TSurfaceTexture> Create(unsigned width, unsigned height, bool alpha,
                                                   TTexture::ETextureTypes type, bool unregistered, bool clear,
                                                   const str& name);
  // A texture with fresh storage, registered under the name (or its handle
  // text when the name is empty) unless `unregistered`.
  static boost::shared_ptr<TSurfaceTexture> InternalNew(const str& name, bool unregistered);
  // The texture itself, or the surface texture behind a proxy.
  static boost::shared_ptr<TSurfaceTexture> FromTexture(boost::shared_ptr<TTexture> texture);
  static TSurfaceTexture* FromTexture(TTexture* texture);
  // The file a texture name stands for, with the name's options; empty when
  // no file fits.
  static str Find(const str& name);
  // Releases a decoded image with the codec that made it.
  static void FreeImage(unsigned char* pixels, const str& fileName);

  // The configuration switch "softwaretextureculling" (sprites wholly
  // outside the clipping rectangle are not drawn) is read at the first draw
  // and kept; this forgets it, so that the next draw reads it again.
  static void ForgetSoftwareCulling();

  boost::shared_ptr<TSurfaceTexture> GetRef();
  // Loaded without loading: the caller supplies the pixels.
  void NoLoad() { mLoadState = kLoaded; }
  TTextureData* GetTextureData() const { return mData; }
  // Replaces the image's pixels from rows of 0xAARRGGBB words, top row first.
  void SetPixels(const TColor32* pixels);

  void Release() override;
  void Restore() override;
  bool Process() override;
  using TTexture::DrawSprite;
  void DrawSprite(const TDrawSpec& draw) override;
  void CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> destination) override;
  bool Lock(TColor32** pixels, unsigned* pitch, ELockModes mode) override;
  void Unlock() override;
  bool IsLocked() const override;
  unsigned GetWidth() const override;
  unsigned GetHeight() const override;
  str GetName() const override;
  bool IsSlow() const override;
  bool IsRenderTarget() const override;
  bool HasAlpha() const override;
  void Clear() override;
  bool Save(const str& fileName, float quality) override;
  bool IsNoRotate() const override;
  bool IsSurfaceTexture() const override { return true; }
  bool GetUV(float* uv, bool* rotated) override;
  // The storage's size (its power-of-two size for GPU storage).
  TPoint GetInternalSize() const;
  void MarkMemoryUsed() {}

 private:
  TSurfaceTexture();
  // Loads now when nothing was tried yet.
  void LoadIfNeeded() const;
  void FixTextureCoordinates();
  void Draw(const TDrawSpec& draw);
  // Whether the drawing maps the picture's texels one for one onto whole
  // pixels of the screen: unscaled, unturned, unflipped, from a whole texel,
  // stored at its own size. Sampled at the texels' centres, nearest and
  // linear filtering then read the same texel.
  bool DrawsTexelForPixel(const TDrawSpec& draw, const TRenderer& renderer) const;
  // The quad lies wholly outside the clipping rectangle.
  static bool IsOffScreen(const TTransformedLitVert* vertices);

  TTextureData* mData;
  // The lock held while the pixels are locked.
  TMutex* mLockMutex = nullptr;
};

}  // namespace QL51
