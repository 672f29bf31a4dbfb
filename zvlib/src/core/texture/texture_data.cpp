#include "core/texture/texture_data.h"
#include "core/texture/texture_options.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/image/png_rows.h"
#include "zv/debug.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/picture_read_ahead.h"
#include "zv/platform.h"
#include "zv/surface_texture.h"

namespace QL51 {

namespace {

// The most bytes of decoded rows held at once while a picture is filled.
const int kBandBytes = 256 * 1024;

// The band the rows of a picture pass through on their way to its storage:
// one per thread that loads pictures, as large as the widest band so far
// (at most kBandBytes, or one row of the widest picture), so that a
// picture does not allocate, fault in and clear a band of its own. Every
// row is decoded into it before it is read.
TColor32* RowBand(size_t pixels) {
  thread_local std::unique_ptr<TColor32[]> band;
  thread_local size_t size = 0;
  if (pixels > size) {
    band.reset(new TColor32[pixels]);
    size = pixels;
  }
  return band.get();
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Whether any of the decoded pixels (blue, green, red, alpha) lets what lies
// under it show.
bool AnyTransparent(const unsigned char* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (pixels[i * 4 + 3] != 255) return true;
  }
  return false;
}

// A decoded image, released with its codec when the load ends.
struct TDecoded {
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  str file;
  ~TDecoded() {
    if (pixels) TSurfaceTexture::FreeImage(pixels, file);
  }
};

}  // namespace

TTextureData::~TTextureData() {}

bool TTextureData::PvrLoadImage(const str& colour, const str& alpha) {
  zvWriteDbg(str::getFormatted("PVR textures can not be loaded on devices other than iPhone. Color = %s\tAlpha = %s",
                               colour, alpha));
  return false;
}

str TTextureData::RawTextureHandle(TTexture* texture) {
  char text[40];
  std::snprintf(text, sizeof text, "%lx:tex:r", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(texture)));
  return str(text);
}

bool TTextureData::LoadFile(const char* name, const char* mask) {
  std::string maskName = mask ? mask : "";
  bool hasMask = !maskName.empty();
  const std::string text = name ? name : "";
  const std::string base = text.substr(0, text.find('?'));
  mTransparentPixels = false;

  if (SlowByName(text)) mSlow = true;
  if (zvHasOption(text, "norotate")) mNoRotate = true;
  const bool noAlpha = zvHasOption(text, "noalpha");
  if (noAlpha) {
    mAlpha = false;
    mDetectAlpha = false;
  } else if (zvHasOption(text, "alpha")) {
    mAlpha = true;
    mDetectAlpha = false;
  }
  if (zvHasOption(text, "mipmap")) mMipmap = true;
  if (zvOptionValue(text, "mask=", &maskName)) {
    mAlpha = true;
    mDetectAlpha = false;
    hasMask = true;
  }

  const std::string file = TSurfaceTexture::Find(base.c_str()).get_utf8();
  if (file.empty()) return false;
  if (hasMask) {
    maskName = TSurfaceTexture::Find(maskName.c_str()).get_utf8();
    if (maskName.empty()) return false;
  }

  if (Contains(file, ".pvz") || Contains(file, ".pvr")) {
    mName = name;
    mMaskName = maskName.c_str();
    return PvrLoadImage(file.c_str(), maskName.c_str());
  }

  TDecoded image;
  image.file = file.c_str();
  bool decoded = false;
  // A picture read ahead comes decoded, or failed as its decoding here
  // would have (its line written).
  if (Contains(file, ".png") && !hasMask) {
    int hasAlpha = 0;
    switch (TPictureReadAhead::Take(file, &image.pixels, &image.width, &image.height, &hasAlpha)) {
      case TPictureReadAhead::ETaken::kFailed:
        return false;
      case TPictureReadAhead::ETaken::kPixels:
        decoded = true;
        if (mDetectAlpha) mAlpha = hasAlpha != 0;
        break;
      case TPictureReadAhead::ETaken::kNone:
        break;
    }
  }

  // A PNG without a mask goes into its storage a band of rows at a time,
  // so its whole decoded picture is never held beside the storage.
  if (!decoded && Contains(file, ".png") && !hasMask) {
    TPngRowReader reader;
    if (!reader.Open(file.c_str())) return false;
    if (reader.InRows()) return LoadRows(name, reader);
  }

  if (decoded) {
    // Taken from the pictures read ahead, above.
  } else if (Contains(file, ".png")) {
    unsigned long background = 0;
    int hasAlpha = 0;
    decoded = EzPngLoadImage(file.c_str(), &image.pixels, &image.width, &image.height, &background, &hasAlpha);
    if (decoded && mDetectAlpha) mAlpha = hasAlpha != 0;
  } else if (Contains(file, ".jpg")) {
    if (!hasMask) {
      const std::string beside = file.substr(0, file.rfind(".jpg")) + ".mask.png";
      if (TFile::Exists(beside.c_str())) {
        maskName = beside;
        hasMask = true;
        mAlpha = !noAlpha;
      }
    }
    decoded = EzJpegLoadImage(file.c_str(), &image.pixels, &image.width, &image.height);
  } else if (Contains(file, ".jp2")) {
    int hasAlpha = 0;
    decoded = EzJp2LoadImage(file.c_str(), &image.pixels, &image.width, &image.height, &hasAlpha);
    if (decoded && mDetectAlpha) mAlpha = hasAlpha != 0;
    mNotReloaded = true;
  } else {
    return false;
  }
  if (!decoded) return false;

  if (hasMask) {
    TDecoded maskImage;
    maskImage.file = maskName.c_str();
    bool maskDecoded = true;
    if (Contains(maskName, ".png")) {
      unsigned long background = 0;
      maskDecoded = EzPngLoadImage(maskName.c_str(), &maskImage.pixels, &maskImage.width, &maskImage.height,
                                   &background, nullptr);
    } else if (Contains(maskName, ".jpg")) {
      maskDecoded = EzJpegLoadImage(maskName.c_str(), &maskImage.pixels, &maskImage.width, &maskImage.height);
    }
    if (!maskDecoded) return false;
    if (maskImage.width != image.width || maskImage.height != image.height) {
      zvWriteDbg(str::getFormatted("ERROR: Attempting to merge two textures that don't have identical dimensions! [%s][%s]",
                                   name, mask ? mask : ""));
    }
    const int width = std::min(image.width, maskImage.width);
    const int height = std::min(image.height, maskImage.height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        image.pixels[(size_t(y) * image.width + x) * 4 + 3] = maskImage.pixels[(size_t(y) * maskImage.width + x) * 4 + 2];
      }
    }
  }

  if (!FitsDevice(name, image.width, image.height)) return false;
  mTransparentPixels = AnyTransparent(image.pixels, size_t(image.width) * size_t(image.height));
  mName = name;
  mMaskName = maskName.c_str();
  if (!CreateTexture(unsigned(image.width), unsigned(image.height), false)) return false;
  return FillSurface(unsigned(image.width), unsigned(image.height), reinterpret_cast<TColor32*>(image.pixels));
}

bool TTextureData::SlowByName(const std::string& name) {
  return zvHasOption(name, "slow") || zvHasOption(name, "simple");
}

unsigned TTextureData::LargestSide(bool slow) {
  if (slow || TPlatform::IsEnabled("autoslow")) return ~0u;
  return TTexture::GetMaxTextureSize();
}

bool TTextureData::FitsDevice(const char* name, int width, int height) {
  if (unsigned(width) > LargestSide(mSlow) || unsigned(height) > LargestSide(mSlow)) {
    zvWriteDbg(str::getFormatted("ERROR: Texture %s is %dx%d, larger than the device's %u; load it as \"slow\"",
                                 name, width, height, TTexture::GetMaxTextureSize()));
    return false;
  }
  // Under "autoslow" a picture too large for the device becomes slow.
  const unsigned maxSize = TTexture::GetMaxTextureSize();
  if (unsigned(width) > maxSize || unsigned(height) > maxSize) mSlow = true;
  return true;
}

bool TTextureData::LoadRows(const char* name, TPngRowReader& reader) {
  const int width = reader.Width(), height = reader.Height();
  if (!FitsDevice(name, width, height)) return false;
  // What a failed fill puts back, as when a picture that could not be read
  // was decoded whole before its storage was made.
  const str oldName = mName, oldMask = mMaskName;
  const unsigned oldSizes[4] = {mWidth, mHeight, mStorageWidth, mStorageHeight};
  mName = name;
  mMaskName = "";
  if (!CreateTexture(unsigned(width), unsigned(height), false)) return false;
  const int bandRows = std::max(1, std::min(height, kBandBytes / (width * 4)));
  TColor32* band = RowBand(size_t(width) * size_t(bandRows));
  bool transparent = false;
  for (int top = 0; top < height; top += bandRows) {
    const int rows = std::min(bandRows, height - top);
    const bool read = reader.ReadRows(rows, reinterpret_cast<unsigned char*>(band));
    transparent = transparent ||
                  (read && AnyTransparent(reinterpret_cast<unsigned char*>(band), size_t(width) * size_t(rows)));
    if (!read || !FillRows(unsigned(top), unsigned(width), unsigned(rows), band)) {
      DropStorage();
      mName = oldName;
      mMaskName = oldMask;
      mWidth = oldSizes[0];
      mHeight = oldSizes[1];
      mStorageWidth = oldSizes[2];
      mStorageHeight = oldSizes[3];
      return false;
    }
  }
  if (mDetectAlpha) mAlpha = reader.HasAlpha();
  mTransparentPixels = transparent;
  return true;
}

}  // namespace QL51
