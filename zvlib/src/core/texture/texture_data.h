// The storage behind a surface texture: the image and storage sizes, the
// flags read from the texture's name and kind, and the device's pixels (a
// GPU texture or, for a slow texture, an array in main memory). The device
// adapter supplies the one implementation (TPlatformData::NewTextureData);
// loading a file into a storage is written here, over the device's
// operations.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

#include "zv/color.h"
#include "zv/geometry.h"
#include "zv/str.h"
#include "zv/texture.h"
#include "zv/vector_math.h"

namespace QL51 {

class TPngRowReader;
class TVertexSet;

class TTextureData {
 public:
  // `unitVertexSet` is the back end's, not owned.
  explicit TTextureData(TVertexSet* unitVertexSet = nullptr) : mUnitVertexSet(unitVertexSet) {}
  virtual ~TTextureData();
  TTextureData(const TTextureData&) = delete;
  TTextureData& operator=(const TTextureData&) = delete;

  virtual void Release() {}
  virtual void Restore() {}
  // Puts the image's pixels (width x height, rows from the top) into the
  // storage made by CreateTexture.
  virtual bool FillSurface(unsigned width, unsigned height, TColor32* pixels) = 0;
  // Puts `rows` rows of the image, `width` pixels each, into that storage
  // from row `top` down: a picture filled a band at a time.
  virtual bool FillRows(unsigned top, unsigned width, unsigned rows, const TColor32* pixels) = 0;
  // Lets go of the pixels of a storage whose filling failed part way.
  virtual void DropStorage() = 0;
  // GPU storage rounded up to powers of two, or slow storage when the slow
  // flag is set or a side exceeds the device's maximum.
  virtual bool CreateTexture(unsigned width, unsigned height, bool clear) = 0;
  virtual void CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> destination) = 0;
  virtual void Clear() = 0;
  virtual bool Lock(TColor32** pixels, unsigned* pitch, TTexture::ELockModes mode) = 0;
  virtual void Unlock() = 0;
  virtual void PreLoad() {}
  virtual TVertexSet* GetUnitTextureVertexSet() { return nullptr; }
  // The PVR path of LoadFile; devices without PVR support refuse it.
  virtual bool PvrLoadImage(const str& colour, const str& alpha);
  // Whether a GPU texture or slow pixels exist.
  virtual bool HasPixels() const = 0;

  // Reads the options of the texture name, resolves and decodes the image
  // and its mask, and fills the storage; true when it holds the image.
  bool LoadFile(const char* name, const char* mask);
  TPoint InternalSize() const { return TPoint(int32_t(mStorageWidth), int32_t(mStorageHeight)); }
  // "%x:tex:r" of the texture's address: the key of unnamed textures.
  static str RawTextureHandle(TTexture* texture);
  // Whether a texture name asks for slow storage ("slow", "simple").
  static bool SlowByName(const std::string& name);
  // The largest side of a picture LoadFile takes into a texture loaded slow
  // or not: the device's largest texture, or any side for a slow one or
  // under "autoslow". What it refuses from the header, the pictures read
  // ahead (TPictureReadAhead) refuse before decoding. Presenting thread.
  static unsigned LargestSide(bool slow);

  // The texture name with its options; empty for created textures.
  str mName;
  str mMaskName;
  unsigned mWidth = 0;
  unsigned mHeight = 0;
  unsigned mStorageWidth = 0;
  unsigned mStorageHeight = 0;
  // A decoded image kept with the storage, released with the texture.
  unsigned char* mKeptImage = nullptr;
  // Origin and extent of the image in its storage.
  float mUV[4] = {0, 0, 1, 1};

  bool mCoordinateFix = false;
  bool mRenderTarget = false;
  bool mAlpha = false;
  // Some pixel of the picture last loaded is not wholly opaque, whatever the
  // alpha flag says (a PNG's transparent colour leaves the flag clear).
  bool mTransparentPixels = false;
  bool mDetectAlpha = false;
  bool mMipmap = false;
  bool mSlow = false;
  bool mProgramFilled = false;
  bool mNotReloaded = false;
  bool mCreated = false;
  bool mLocked = false;
  bool mNoRotate = false;

 protected:
  TVertexSet* mUnitVertexSet;

 private:
  // False, with the diagnostic, when a picture of that size cannot be a
  // texture of this device; one too large becomes slow under "autoslow".
  bool FitsDevice(const char* name, int width, int height);
  // Fills a new storage from an opened PNG, a band of rows at a time.
  bool LoadRows(const char* name, TPngRowReader& reader);
};

}  // namespace QL51
