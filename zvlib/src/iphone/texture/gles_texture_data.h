// The device's texture storage over OpenGL ES 1.1: a GL texture whose sides
// are powers of two, or, for slow textures, 32-bit pixels in main memory.
// It keeps its filtering and wrap settings (sent when they change), the list
// of storages in order of last use (for the debug listing), locking with
// read-back and write-back, fills, clears and the copies between GPU
// textures, slow textures and the display.
#pragma once

#include <cstdint>

#include "core/texture/texture_data.h"

namespace QL51 {

// Pixels in main memory: an image of width x height pixels whose rows lie
// `pitch` pixels apart (a slow texture's storage width).
struct TPixelArray {
  TColor32* pixels;
  unsigned width;
  unsigned height;
  unsigned pitch;
};

class TGLESTextureData : public TTextureData {
 public:
  enum EPixelFormat {
    kRgba4444 = 0,
    kRgba5551 = 1,
    kRgba8888 = 2,
    kRgb565 = 3,
    kPvrtc2Rgba = 4,
    kPvrtc2Rgb = 5,
    kPvrtc4Rgba = 6,
    kPvrtc4Rgb = 7,
    kUnknownFormat = 8,
  };

  // A rectangle of a slow texture as contiguous rows: the slow array itself
  // when the rectangle is all of it, else a copy.
  class TSlowTextureSubRegion {
   public:
    TSlowTextureSubRegion(const TRect& rect, const TGLESTextureData& storage);
    ~TSlowTextureSubRegion();
    TSlowTextureSubRegion(const TSlowTextureSubRegion&) = delete;
    TSlowTextureSubRegion& operator=(const TSlowTextureSubRegion&) = delete;

    TColor32* mPixels = nullptr;
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    bool mOwned = false;
  };

  TGLESTextureData();
  ~TGLESTextureData() override;

  // Drops the GL texture of a texture that its file can give back (the
  // device asked for memory); the texture reloads on its next use.
  void Release() override;
  bool FillSurface(unsigned width, unsigned height, TColor32* pixels) override;
  bool FillRows(unsigned top, unsigned width, unsigned rows, const TColor32* pixels) override;
  void DropStorage() override;
  bool CreateTexture(unsigned width, unsigned height, bool clear) override;
  bool CreateSlowTexture(unsigned width, unsigned height, bool clear);
  void CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> destination) override;
  void Clear() override;
  bool Lock(TColor32** pixels, unsigned* pitch, TTexture::ELockModes mode) override;
  void Unlock() override;
  // The lock buffer's texels beyond the picture set clear.
  void ClearMargin(TColor32* texels) const;
  static void FreeLockBuffer(TColor32* texels);
  bool PvrLoadImage(const str& colour, const str& alpha) override;
  bool HasPixels() const override { return mGlName != 0 || mSlowPixels != nullptr; }

  // 0 nearest, 1 linear; other values change nothing.
  void SetFilteringMode(int mode);
  // Per axis 0 clamp to edge, 1 repeat, 2 mirror; other values change nothing.
  void SetTextureMapMode(int u, int v);
  // One of the four filter and wrap parameters; others are refused.
  void SetTexParameter(unsigned name, int value);
  // Sends the wanted parameters that differ from those sent; the texture is
  // bound.
  void UpdateTextureSettings();
  void ActivateTexture();
  static void DeactivateTexture();

  void SetMostRecentTexture();
  void RemoveFromLRUCache();
  // The storages from the least recently used, with their sizes, formats
  // and memory.
  static void PrintLRUCache();

  void FillRect(int left, int top, int right, int bottom, const TColor& colour);

  unsigned GetGlName() const { return mGlName; }
  unsigned GetWidth() const { return mWidth; }
  unsigned GetHeight() const { return mHeight; }
  bool IsSlow() const { return mSlowPixels != nullptr; }
  const str& GetName() const { return mName; }
  unsigned GetPixelFormat() const { return mPixelFormat; }
  TColor32* GetSlowPixels() const { return mSlowPixels; }
  // The image in the slow array, rows a storage width apart.
  TPixelArray GetSlowArray() const { return TPixelArray{mSlowPixels, mWidth, mHeight, mStorageWidth}; }
  const unsigned* GetAppliedParameters() const { return mApplied; }

 private:
  void CopyGpuTextureToDisplay(const TPoint& destination, const TRect& source);
  void CopySlowTextureToDisplay(const TPoint& destination, const TRect& source);
  void CopyGpuTextureToGpuTexure(const TPoint& destination, const TRect& source, TGLESTextureData* target);
  void CopyGpuTextureToSlowTexture(const TPoint& destination, const TRect& source, TGLESTextureData* target);
  void CopySlowTextureToGpuTexure(const TPoint& destination, const TRect& source, TGLESTextureData* target);
  void CopySlowTextureToSlowTexture(const TPoint& destination, const TRect& source, TGLESTextureData* target);
  void CopyGpuTextureToCurrentRenderTarget(const TPoint& destination, const TRect& source, const TPoint& targetSize);
  void CopyCurrentRenderTargetToSlowTexture(TPoint destination, const TRect& source, const TPoint& sourceSize);
  // Draws the source rectangle of this GPU texture with its corner at the
  // destination point of the target (null: the display) of targetSize,
  // only within `bounds`.
  void DrawRectInto(TGLESTextureData* target, const TPoint& targetSize, const TRect& bounds, const TPoint& destination,
                    const TRect& source);
  void BlitMemToGPUTexture(const TSlowTextureSubRegion& region, const TPoint& destination, TGLESTextureData* target);
  void Upload(int x, int y, unsigned width, unsigned height, const TColor32* pixels);
  // Gives the GL texture back; a plain storage is kept for another picture
  // of its size (TSpareStorages) unless `spare` is false.
  void DropGpuTexture(bool spare = true);
  // Clears a storage just made by uploading bands of zeros, which unlike a
  // clear through a render target leaves the frame being drawn alone.
  void ClearNewStorage();
  // A GL texture of this storage's size that another picture let go of
  // (TSpareStorages), or took over from a kept picture nobody holds; 0 when
  // there is none and a new one is made.
  unsigned SpareStorage() const;
  // Zeros into the rectangle of the storage, a band of rows at a time.
  void UploadZeros(int x, int y, unsigned width, unsigned height);

  unsigned mGlName = 0;
  // The GL texture is a plain 32-bit storage this made (not a compressed or
  // 16-bit one from a file), which another picture of its size may take
  // once this lets it go (TSpareStorages).
  bool mPlainStorage = false;
  unsigned mWanted[4];
  unsigned mApplied[4];
  TColor32* mLockBuffer = nullptr;
  TColor32* mSlowPixels = nullptr;
  TTexture::ELockModes mLockMode = TTexture::kLockReadWrite;
  TGLESTextureData* mNewer = nullptr;
  TGLESTextureData* mOlder = nullptr;
  unsigned mPixelFormat = kRgba8888;

  static TGLESTextureData* msMostRecentTexture;
  static TGLESTextureData* msOldestTexture;
};

// Copies the rectangle of a source array to the point of a destination
// array. With the write mask on, only the channels whose writes are on
// change. Destination pixels whose source lies outside the source image get
// zero in the written channels.
void zvMemoryBlit(const TPixelArray& source, const TRect& rect, const TPixelArray& destination, const TPoint& point,
                  bool writeMask, bool colourWrites = true, bool alphaWrites = true);

}  // namespace QL51
