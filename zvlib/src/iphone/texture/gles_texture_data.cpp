#include "iphone/texture/gles_texture_data.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/image/image_limits.h"
#include "core/render/rect_clip.h"
#include "iphone/texture/pvr_file.h"
#include "iphone/texture/pvr_texture.h"
#include "iphone/texture/spare_storages.h"
#include "iphone/render/gl_api.h"
#include "iphone/render/gl_frame_recorder.h"
#include "iphone/render/gl_state_cache.h"
#include "iphone/render/gl_utils.h"
#include "iphone/texture/texture_gl.h"
#include "hostkit/gl_context.h"
#include "zv/asset_manager.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/iphone_display.h"
#include "zv/platform_data.h"
#include "zv/renderer.h"
#include "zv/surface_texture.h"

namespace QL51 {

namespace {

const unsigned kNotSet = 0xEEEEEEEEu;
// Pixels of the band of zeros a new storage is cleared with.
const size_t kZeroBandPixels = 64 * 1024;
// From this size on, a new storage is given memory the process holds
// already (TGLESTextureData::SpareStorage).
const size_t kRoomFirstBytes = size_t(1) << 20;
const unsigned kParameterNames[4] = {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER, GL_TEXTURE_WRAP_S,
                                     GL_TEXTURE_WRAP_T};
// No mirrored wrap mode exists in GL ES 1.1: mirroring repeats.
const unsigned kWrapModes[3] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_REPEAT};

unsigned StorageSide(unsigned side) {
  unsigned storage = 2;
  while (storage < side) storage <<= 1;
  return storage;
}

TGLESTextureData* StorageOf(const boost::shared_ptr<TTexture>& texture) {
  boost::shared_ptr<TSurfaceTexture> surface = TSurfaceTexture::FromTexture(texture);
  return surface ? static_cast<TGLESTextureData*>(surface->GetTextureData()) : nullptr;
}

TPoint DisplaySize() {
  if (!TRenderer::Exists()) return TPoint(0, 0);
  const TRect viewport = TRenderer::GetInstance()->GetViewport();
  return TPoint(viewport.Width(), viewport.Height());
}

// The view's GL context, current while a storage gives its GL texture
// back. Between frames (a memory warning, a texture let go by a script or
// a cache) no context is current, and a delete made then reaches no
// context: GL would keep the texture's memory while the storage forgets
// its name. Within a frame this only counts one more nesting level.
class TContextForDelete {
 public:
  TContextForDelete() { TIPhoneDisplay::MakeGLContextCurrent(); }
  ~TContextForDelete() { TIPhoneDisplay::ReleaseCurrentGLContext(); }
  TContextForDelete(const TContextForDelete&) = delete;
  TContextForDelete& operator=(const TContextForDelete&) = delete;
};

}  // namespace

TGLESTextureData* TGLESTextureData::msMostRecentTexture = nullptr;
TGLESTextureData* TGLESTextureData::msOldestTexture = nullptr;

TTextureData* TPlatformData::NewTextureData() { return new TGLESTextureData(); }

void zvMemoryBlit(const TPixelArray& source, const TRect& rect, const TPixelArray& destination, const TPoint& point,
                  bool writeMask, bool colourWrites, bool alphaWrites) {
  uint32_t mask = 0xFFFFFFFFu;
  if (writeMask) mask = (alphaWrites ? 0xFF000000u : 0u) | (colourWrites ? 0x00FFFFFFu : 0u);
  const TRect area = zvClipRect(TRect(point.x, point.y, point.x + rect.Width(), point.y + rect.Height()),
                          TRect(0, 0, int32_t(destination.width), int32_t(destination.height)));
  if (zvIsInvalidRect(area)) return;
  const TRect bounds = zvClipRect(rect, TRect(0, 0, int32_t(source.width), int32_t(source.height)));
  for (int32_t dy = area.top; dy < area.bottom; ++dy) {
    for (int32_t dx = area.left; dx < area.right; ++dx) {
      const int32_t sx = dx - point.x + rect.left;
      const int32_t sy = dy - point.y + rect.top;
      TColor32& out = destination.pixels[size_t(dy) * destination.pitch + dx];
      const bool inside = !zvIsInvalidRect(bounds) && sx >= bounds.left && sx < bounds.right && sy >= bounds.top &&
                          sy < bounds.bottom;
      // Outside the source the written channels become zero.
      const uint32_t in = inside ? source.pixels[size_t(sy) * source.pitch + sx].value : 0u;
      out.value = (in & mask) | (out.value & ~mask);
    }
  }
}

TGLESTextureData::TGLESTextureData() {
  std::fill(mWanted, mWanted + 4, kNotSet);
  std::fill(mApplied, mApplied + 4, kNotSet);
}

TGLESTextureData::~TGLESTextureData() {
  RemoveFromLRUCache();
  if (mLockBuffer != mSlowPixels) FreeLockBuffer(mLockBuffer);
  delete[] mSlowPixels;
  DropGpuTexture();
  // A storage without a GL texture may still be the one the state cache
  // wants or has bound.
  if (!hostkit::GLContext::Current()) return;
  TGlStateCache* cache = TGlStateCache::GetInstance();
  if (cache->mWantedTexture == this) cache->mWantedTexture = nullptr;
  if (cache->GetBoundTexture() == this) cache->SynchronizeQlAndGlStates();
}

bool TGLESTextureData::CreateTexture(unsigned width, unsigned height, bool clear) {
  mWidth = width;
  mHeight = height;
  const unsigned maxSize = TTexture::GetMaxTextureSize();
  if (width > maxSize || height > maxSize) mSlow = true;
  if (mSlow) return CreateSlowTexture(width, height, clear);
  // A reload replaces the GL texture it had.
  DropGpuTexture();
  SetFilteringMode(1);
  SetTextureMapMode(0, 0);
  mStorageWidth = StorageSide(width);
  mStorageHeight = StorageSide(height);
  mPlainStorage = true;
  // A storage a picture let go of is taken as it is: a new one would be
  // allocated and cleared by GL, and what is new to the process faults in
  // page by page. Only what the picture leaves uncovered is cleared, as a
  // new storage would have it.
  if (const unsigned spare = SpareStorage()) {
    mGlName = spare;
    if (clear) {
      ClearNewStorage();
    } else {
      UploadZeros(int(width), 0, mStorageWidth - width, height);
      UploadZeros(0, int(height), mStorageWidth, mStorageHeight - height);
    }
    return true;
  }
  GLuint name = 0;
  TGlFrameRecorder::Interrupt();
  glGenTextures(1, &name);
  mGlName = name;
  {
    TBoundForUpload bound(this);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(mStorageWidth), GLsizei(mStorageHeight), 0, GL_BGRA_EXT,
                 GL_UNSIGNED_BYTE, nullptr);
  }
  if (clear) ClearNewStorage();
  return true;
}

unsigned TGLESTextureData::SpareStorage() const {
  if (const unsigned spare = TSpareStorages::Take(mStorageWidth, mStorageHeight)) return spare;
  TAssetManager* assets = TAssetManager::GetInstance();
  const size_t bytes = size_t(mStorageWidth) * mStorageHeight * 4;
  // The kept pictures nobody holds whose plain storage is between `least`
  // and `most` bytes (or of this one's sides exactly).
  const auto kept = [this](size_t least, size_t most, bool sameSides) {
    return [this, least, most, sameSides](const TAsset& asset) {
      const TSurfaceTexture* surface = asset.GetCast<TSurfaceTexture>();
      const auto* data = surface ? static_cast<const TGLESTextureData*>(surface->GetTextureData()) : nullptr;
      if (!data || data == this || !data->mPlainStorage || !data->mGlName) return false;
      if (sameSides) return data->mStorageWidth == mStorageWidth && data->mStorageHeight == mStorageHeight;
      const size_t storage = size_t(data->mStorageWidth) * data->mStorageHeight * 4;
      return storage >= least && storage <= most;
    };
  };
  // A picture made by the program is not kept for reopening; one read from
  // its file is, and when that would pass the budget a kept picture of the
  // same storage goes now and its storage is taken over.
  if (mCreated) assets = nullptr;
  if (assets && assets->DropKept(bytes, kept(bytes, bytes, true))) {
    if (const unsigned spare = TSpareStorages::Take(mStorageWidth, mStorageHeight)) return spare;
  }
  // Else a large storage is made anew; a spare or a kept picture of up to
  // four times its size lets its memory go first, so that the GL driver
  // finds it free in one piece rather than growing the process, whose new
  // pages fault in one by one.
  if (bytes < kRoomFirstBytes || TSpareStorages::DeleteOneOfAtLeast(bytes, 4 * bytes)) return 0;
  for (size_t most = 2 * bytes; assets && most <= 4 * bytes; most *= 2) {
    if (assets->DropKept(bytes, kept(bytes, most, false))) {
      TSpareStorages::DeleteOneOfAtLeast(bytes, most);
      break;
    }
  }
  return 0;
}

void TGLESTextureData::ClearNewStorage() {
  // Wider than the band (no device has such textures): cleared as any
  // texture is.
  if (mStorageWidth > kZeroBandPixels) {
    Clear();
    return;
  }
  UploadZeros(0, 0, mStorageWidth, mStorageHeight);
}

void TGLESTextureData::UploadZeros(int x, int y, unsigned width, unsigned height) {
  if (width == 0 || height == 0) return;
  static const std::vector<TColor32> zeros(kZeroBandPixels);
  const unsigned rows = std::max(1u, std::min(height, unsigned(kZeroBandPixels) / width));
  for (unsigned top = 0; top < height; top += rows) {
    Upload(x, y + int(top), width, std::min(rows, height - top), zeros.data());
  }
}

bool TGLESTextureData::CreateSlowTexture(unsigned width, unsigned height, bool clear) {
  delete[] mSlowPixels;
  mSlowPixels = nullptr;
  // Kept in memory alone, so held to the engine's image limits: a larger
  // one (a damaged size) is refused, never allocated.
  const bool empty = width == 0 || height == 0;
  if (!empty && ImageBufferBytes(width, height) == 0) {
    char reason[128];
    DescribeBadImageSize(width, height, reason, sizeof reason);
    zvWriteError(str::getFormatted("texture %s cannot be made: %s", mName.empty() ? str("(unnamed)") : mName,
                                   str(reason)));
    mWidth = mStorageWidth = mHeight = mStorageHeight = 0;
    return false;
  }
  mWidth = mStorageWidth = width;
  mHeight = mStorageHeight = height;
  mSlowPixels = new TColor32[size_t(width) * height];
  if (clear) Clear();
  return true;
}

void TGLESTextureData::SetFilteringMode(int mode) {
  if (mode != 0 && mode != 1) return;
  mWanted[0] = mWanted[1] = mode == 0 ? GL_NEAREST : GL_LINEAR;
}

void TGLESTextureData::SetTextureMapMode(int u, int v) {
  if (u >= 0 && u <= 2) mWanted[2] = kWrapModes[u];
  if (v >= 0 && v <= 2) mWanted[3] = kWrapModes[v];
}

void TGLESTextureData::SetTexParameter(unsigned name, int value) {
  for (int i = 0; i < 4; ++i) {
    if (kParameterNames[i] == name) {
      mWanted[i] = unsigned(value);
      return;
    }
  }
  zvWriteDbg(str::getFormatted("Illegal enum %d requested in GlTexParamToIdx", int(name)));
}

void TGLESTextureData::UpdateTextureSettings() {
  for (int i = 0; i < 4; ++i) {
    // No new generation: the parameter is set only where it differs from
    // what the storage holds, so a recorded frame's calls say which
    // parameters each of its draws read (a picture read unfiltered where it
    // is drawn texel for pixel and filtered where scaled, in every frame,
    // still draws the same frame).
    if (mWanted[i] == mApplied[i] || mWanted[i] == kNotSet) continue;
    GlApi().TexParameteri(GL_TEXTURE_2D, kParameterNames[i], GLint(mWanted[i]));
    mApplied[i] = mWanted[i];
  }
}

void TGLESTextureData::ActivateTexture() {
  GlApi().Enable(GL_TEXTURE_2D);
  GlApi().BindTexture(GL_TEXTURE_2D, mGlName);
}

void TGLESTextureData::DeactivateTexture() {
  GlApi().BindTexture(GL_TEXTURE_2D, 0);
  GlApi().Disable(GL_TEXTURE_2D);
}

void TGLESTextureData::SetMostRecentTexture() {
  if (msMostRecentTexture == this) return;
  if (!msMostRecentTexture) {
    msMostRecentTexture = msOldestTexture = this;
    return;
  }
  RemoveFromLRUCache();
  mOlder = msMostRecentTexture;
  mNewer = nullptr;
  msMostRecentTexture->mNewer = this;
  msMostRecentTexture = this;
  if (!msOldestTexture) msOldestTexture = this;
}

void TGLESTextureData::RemoveFromLRUCache() {
  const bool listed = mNewer || mOlder || msOldestTexture == this || msMostRecentTexture == this;
  if (!listed) return;
  if (msOldestTexture == this || !msOldestTexture) msOldestTexture = mNewer;
  if (msMostRecentTexture == this) msMostRecentTexture = mOlder;
  if (mNewer) mNewer->mOlder = mOlder;
  if (mOlder) mOlder->mNewer = mNewer;
  mNewer = mOlder = nullptr;
}

void TGLESTextureData::PrintLRUCache() {
  static const char* const kFormats[] = {"4444",         "5551",          "8888",          "565",   "PVRTC2 (RGBA)",
                                         "PVRTC2 (RGB)", "PVRTC4 (RGBA)", "PVRTC4 (RGB)", "Unknown"};
  static const int kBits[] = {16, 16, 32, 16, 2, 2, 4, 4, 32};
  zvWriteDbg("Texture Cache (least-recently-used first)");
  int total = 0;
  for (TGLESTextureData* t = msOldestTexture; t; t = t->mNewer) {
    const unsigned format = t->mPixelFormat <= kUnknownFormat ? t->mPixelFormat : unsigned(kUnknownFormat);
    const int kb = int((uint64_t(kBits[format]) * t->mStorageWidth * t->mStorageHeight) >> 13);
    total += kb;
    zvWriteDbg(str::getFormatted("Texture %s : Size(%dx%d) Surface(%dx%d) PixelFormat:%s Mem:%dkb",
                                 t->mName.empty() ? str("(unnamed)") : t->mName, int(t->mWidth), int(t->mHeight),
                                 int(t->mStorageWidth), int(t->mStorageHeight), kFormats[format], kb));
  }
  zvWriteDbg(str::getFormatted("Total texture memory: %dkb", total));
  zvWriteDbg(str::dupchar(45, '-'));
}

void TGLESTextureData::Upload(int x, int y, unsigned width, unsigned height, const TColor32* pixels) {
  TBoundForUpload bound(this);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, GLsizei(width), GLsizei(height), GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels);
}

bool TGLESTextureData::Lock(TColor32** pixels, unsigned* pitch, TTexture::ELockModes mode) {
  if (!pixels || !pitch) {
    zvWriteError("ERROR: Called Lock() with NULL data or pitch.");
    return false;
  }
  mLockMode = mode;
  *pitch = mStorageWidth;
  if (mSlowPixels) {
    mLockBuffer = mSlowPixels;
    *pixels = mSlowPixels;
    return true;
  }
  // Not cleared as a whole: a lock that reads fills all of it, and a
  // write-only lock hands over undefined contents, which its writer clears
  // where it draws (a screen's text pictures cleared every storage twice at
  // each opening). Only the storage's margin beyond the picture starts
  // clear: filtering reads it at the picture's edges.
  if (!mLockBuffer) {
    mLockBuffer = static_cast<TColor32*>(::operator new[](size_t(mStorageWidth) * mStorageHeight * sizeof(TColor32)));
  }
  if (mode == TTexture::kLockWriteOnly) ClearMargin(mLockBuffer);
  if (mode != TTexture::kLockWriteOnly) {
    TTextureTarget target(this, int(mStorageWidth), int(mStorageHeight));
    target.ReadPixels(0, 0, int(mStorageWidth), int(mStorageHeight), mStorageWidth,
                      reinterpret_cast<unsigned char*>(mLockBuffer));
  }
  *pixels = mLockBuffer;
  return true;
}

void TGLESTextureData::Unlock() {
  if (!mLockBuffer) return;
  if (mLockMode == TTexture::kLockReadOnly) {
    if (!mSlowPixels) FreeLockBuffer(mLockBuffer);
    mLockBuffer = nullptr;
    return;
  }
  if (!mAlpha) {
    for (size_t i = 0; i < size_t(mStorageWidth) * mStorageHeight; ++i) mLockBuffer[i].SetAlpha(255);
  }
  if (!mSlowPixels) {
    Upload(0, 0, mStorageWidth, mStorageHeight, mLockBuffer);
    FreeLockBuffer(mLockBuffer);
  }
  mLockBuffer = nullptr;
}

void TGLESTextureData::ClearMargin(TColor32* texels) const {
  for (unsigned y = 0; y < mStorageHeight; ++y) {
    TColor32* row = texels + size_t(y) * mStorageWidth;
    std::fill(row + (y < mHeight ? mWidth : 0), row + mStorageWidth, TColor32());
  }
}

void TGLESTextureData::FreeLockBuffer(TColor32* texels) { ::operator delete[](texels); }

bool TGLESTextureData::FillSurface(unsigned width, unsigned height, TColor32* pixels) {
  if (mSlowPixels) {
    zvMemoryBlit(TPixelArray{pixels, width, height, width}, TRect(0, 0, int32_t(width), int32_t(height)),
                 TPixelArray{mSlowPixels, mStorageWidth, mStorageHeight, mStorageWidth}, TPoint(0, 0), false);
    return true;
  }
  Upload(0, 0, width, height, pixels);
  return true;
}

bool TGLESTextureData::FillRows(unsigned top, unsigned width, unsigned rows, const TColor32* pixels) {
  if (top > mHeight || rows > mHeight - top || width > mWidth) return false;
  if (mSlowPixels) {
    for (unsigned y = 0; y < rows; ++y) {
      std::copy(pixels + size_t(y) * width, pixels + size_t(y + 1) * width,
                mSlowPixels + size_t(top + y) * mStorageWidth);
    }
    return true;
  }
  Upload(0, int(top), width, rows, pixels);
  return true;
}

void TGLESTextureData::DropStorage() {
  // A picture that could not be filled: its storage leaves GL.
  DropGpuTexture(false);
  delete[] mSlowPixels;
  mSlowPixels = nullptr;
}

void TGLESTextureData::FillRect(int left, int top, int right, int bottom, const TColor& colour) {
  TRect r = zvClipRect(TRect(left, top, right, bottom), TRect(0, 0, int32_t(mWidth), int32_t(mHeight)));
  if (zvIsInvalidRect(r) || r.IsEmpty()) return;
  TColor c = colour;
  if (!mAlpha) c.a = 1;
  const TColor32 packed(c);
  if (mSlowPixels) {
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) mSlowPixels[size_t(y) * mStorageWidth + x] = packed;
    }
    return;
  }
  TTextureTarget target(this, int(mStorageWidth), int(mStorageHeight));
  target.FillRect(r.left, r.top, r.right, r.bottom, packed);
}

void TGLESTextureData::Clear() {
  if (mSlowPixels) {
    std::fill(mSlowPixels, mSlowPixels + size_t(mStorageWidth) * mStorageHeight, TColor32());
    return;
  }
  if (!mGlName) return;
  TTextureTarget target(this, int(mStorageWidth), int(mStorageHeight));
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

void TGLESTextureData::CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> destination) {
  const TRect rect = source ? *source : TRect(0, 0, int32_t(mWidth), int32_t(mHeight));
  const TPoint point(x, y);
  TGLESTextureData* target = destination ? StorageOf(destination) : nullptr;
  if (destination && !target) return;
  const bool slow = mSlowPixels != nullptr;
  if (!target) {
    if (slow) {
      CopySlowTextureToDisplay(point, rect);
    } else {
      CopyGpuTextureToDisplay(point, rect);
    }
  } else if (!slow) {
    if (destination->IsSlow()) {
      CopyGpuTextureToSlowTexture(point, rect, target);
    } else {
      CopyGpuTextureToGpuTexure(point, rect, target);
    }
  } else if (destination->IsSlow()) {
    CopySlowTextureToSlowTexture(point, rect, target);
  } else {
    CopySlowTextureToGpuTexure(point, rect, target);
  }
}

void TGLESTextureData::CopyGpuTextureToCurrentRenderTarget(const TPoint& destination, const TRect& source,
                                                           const TPoint& targetSize) {
  // Only what the renderer's clipping rectangle lets through is drawn.
  TRect bounds(0, 0, targetSize.x, targetSize.y);
  if (TRenderer::Exists()) bounds = zvClipRect(bounds, TRenderer::GetInstance()->GetClippingRectangle());
  DrawRectInto(nullptr, targetSize, bounds, destination, source);
}

void TGLESTextureData::CopyGpuTextureToDisplay(const TPoint& destination, const TRect& source) {
  CopyGpuTextureToCurrentRenderTarget(destination, source, DisplaySize());
}

void TGLESTextureData::CopyGpuTextureToGpuTexure(const TPoint& destination, const TRect& source,
                                                 TGLESTextureData* target) {
  DrawRectInto(target, TPoint(int32_t(target->mStorageWidth), int32_t(target->mStorageHeight)),
               TRect(0, 0, int32_t(target->mWidth), int32_t(target->mHeight)), destination, source);
}

void TGLESTextureData::DrawRectInto(TGLESTextureData* target, const TPoint& targetSize, const TRect& bounds,
                                    const TPoint& destination, const TRect& source) {
  const TRect r = zvClipRect(TRect(destination.x, destination.y, destination.x + source.Width(),
                                   destination.y + source.Height()),
                             bounds);
  if (zvIsInvalidRect(r) || r.IsEmpty() || r.left < 0 || r.top < 0) return;
  SetTexParameter(GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  SetTexParameter(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  SetTexParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  SetTexParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const float sw = float(mStorageWidth), sh = float(mStorageHeight);
  const float u0 = float(source.left + r.left - destination.x) / sw;
  const float u1 = float(source.left + r.right - destination.x) / sw;
  const float v0 = float(source.top + r.top - destination.y) / sh;
  const float v1 = float(source.top + r.bottom - destination.y) / sh;
  TTextureTarget into(target, targetSize.x, targetSize.y);
  into.DrawTexturedRect(this, r.left, r.top, r.right, r.bottom, u0, v0, u1, v1);
}

void TGLESTextureData::CopyGpuTextureToSlowTexture(const TPoint& destination, const TRect& source,
                                                   TGLESTextureData* target) {
  TTextureTarget from(this, int(mStorageWidth), int(mStorageHeight));
  target->CopyCurrentRenderTargetToSlowTexture(destination, source, TPoint(int32_t(mWidth), int32_t(mHeight)));
}

void TGLESTextureData::CopyCurrentRenderTargetToSlowTexture(TPoint destination, const TRect& source,
                                                            const TPoint& sourceSize) {
  const TRect clipped = zvClipRect(source, TRect(0, 0, sourceSize.x, sourceSize.y));
  if (zvIsInvalidRect(clipped) || clipped.IsEmpty()) return;
  destination.x += clipped.left - source.left;
  destination.y += clipped.top - source.top;
  if (destination.x >= int32_t(mWidth) || destination.y >= int32_t(mHeight)) return;
  const int32_t skipX = std::max(0, -destination.x);
  const int32_t skipY = std::max(0, -destination.y);
  const int32_t x = std::max(0, destination.x);
  const int32_t y = std::max(0, destination.y);
  const int32_t width = std::min(clipped.Width() - skipX, int32_t(mStorageWidth) - x);
  const int32_t height = std::min(clipped.Height() - skipY, int32_t(mStorageHeight) - y);
  if (width <= 0 || height <= 0) return;
  GL::ReadPixelsIntoSubImage(unsigned(clipped.left + skipX), unsigned(clipped.top + skipY), unsigned(width),
                             unsigned(height), mStorageWidth, mStorageHeight,
                             reinterpret_cast<unsigned char*>(mSlowPixels + size_t(y) * mStorageWidth + x));
}

TGLESTextureData::TSlowTextureSubRegion::TSlowTextureSubRegion(const TRect& rect, const TGLESTextureData& storage) {
  if (rect == TRect(0, 0, int32_t(storage.mStorageWidth), int32_t(storage.mStorageHeight))) {
    mPixels = storage.mSlowPixels;
    mWidth = storage.mStorageWidth;
    mHeight = storage.mStorageHeight;
    return;
  }
  const TRect r = zvClipRect(rect, TRect(0, 0, int32_t(storage.mWidth), int32_t(storage.mHeight)));
  if (zvIsInvalidRect(r) || r.IsEmpty()) {
    zvWriteError("ERROR : TSlowTextureSubRegion() called with source rect outside of slow texture.");
    return;
  }
  mWidth = unsigned(r.Width());
  mHeight = unsigned(r.Height());
  mPixels = new TColor32[size_t(mWidth) * mHeight];
  mOwned = true;
  for (unsigned row = 0; row < mHeight; ++row) {
    std::memcpy(mPixels + size_t(row) * mWidth, storage.mSlowPixels + size_t(r.top + row) * storage.mStorageWidth + r.left,
                mWidth * sizeof(TColor32));
  }
}

TGLESTextureData::TSlowTextureSubRegion::~TSlowTextureSubRegion() {
  if (mOwned) delete[] mPixels;
}

void TGLESTextureData::BlitMemToGPUTexture(const TSlowTextureSubRegion& region, const TPoint& destination,
                                           TGLESTextureData* target) {
  if (!region.mPixels) return;
  // The region is cut to the target's storage, so GL is never asked to
  // write outside it.
  const int32_t width = std::min(int32_t(region.mWidth), int32_t(target->mStorageWidth) - destination.x);
  const int32_t height = std::min(int32_t(region.mHeight), int32_t(target->mStorageHeight) - destination.y);
  if (destination.x < 0 || destination.y < 0 || width <= 0 || height <= 0) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  for (int32_t row = 0; row < height; ++row) {
    target->Upload(destination.x, destination.y + row, unsigned(width), 1, region.mPixels + size_t(row) * region.mWidth);
  }
}

void TGLESTextureData::CopySlowTextureToGpuTexure(const TPoint& destination, const TRect& source,
                                                  TGLESTextureData* target) {
  TSlowTextureSubRegion region(source, *this);
  BlitMemToGPUTexture(region, destination, target);
}

void TGLESTextureData::CopySlowTextureToDisplay(const TPoint& destination, const TRect& source) {
  boost::shared_ptr<TSurfaceTexture> temporary =
      TSurfaceTexture::Create(unsigned(source.Width()), unsigned(source.Height()), mAlpha, TTexture::kRenderTarget,
                              true, false, str());
  if (!temporary) return;
  TGLESTextureData* storage = static_cast<TGLESTextureData*>(temporary->GetTextureData());
  if (storage->mSlowPixels) return;  // too large for the device: nothing to draw through
  CopySlowTextureToGpuTexure(TPoint(0, 0), source, storage);
  storage->CopyGpuTextureToDisplay(destination, TRect(0, 0, int32_t(storage->mWidth), int32_t(storage->mHeight)));
}

void TGLESTextureData::CopySlowTextureToSlowTexture(const TPoint& destination, const TRect& source,
                                                    TGLESTextureData* target) {
  GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  TGlFrameRecorder::Interrupt();
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  zvMemoryBlit(GetSlowArray(), source, target->GetSlowArray(), destination, true, mask[0] != GL_FALSE,
               mask[3] != GL_FALSE);
}

bool TGLESTextureData::PvrLoadImage(const str& colour, const str& alpha) {
  std::unique_ptr<TPVRTexture> pvr(TPVRTexture::LoadFromFile(colour, alpha, mSlow));
  if (!pvr) return false;
  mWidth = pvr->mImageWidth;
  mHeight = pvr->mImageHeight;
  mStorageWidth = pvr->mTextureWidth;
  mStorageHeight = pvr->mTextureHeight;
  mAlpha = pvr->mHasAlpha;
  delete[] mSlowPixels;
  mSlowPixels = pvr->mPixels;
  mSlow = mSlowPixels != nullptr;
  // A reload replaces the GL texture it had.
  DropGpuTexture();
  mGlName = pvr->mGlName;
  // Its format is the file's: it is not kept for other pictures.
  mPlainStorage = false;
  switch (pvr->mGlType) {
    case GL_UNSIGNED_SHORT_4_4_4_4:
      mPixelFormat = kRgba4444;
      break;
    case GL_UNSIGNED_SHORT_5_5_5_1:
      mPixelFormat = kRgba5551;
      break;
    case GL_UNSIGNED_BYTE:
      mPixelFormat = kRgba8888;
      break;
    case GL_UNSIGNED_SHORT_5_6_5:
      mPixelFormat = kRgb565;
      break;
    case 0:
      mPixelFormat = pvr->mGlFormat == GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG  ? kPvrtc2Rgba
                     : pvr->mGlFormat == GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG ? kPvrtc2Rgb
                     : pvr->mGlFormat == GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG ? kPvrtc4Rgba
                     : pvr->mGlFormat == GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG  ? kPvrtc4Rgb
                                                                              : kUnknownFormat;
      break;
    default:
      mPixelFormat = kUnknownFormat;
  }
  if (mGlName) {
    SetFilteringMode(1);
    SetTextureMapMode(0, 0);
  }
  return true;
}

void TGLESTextureData::Release() {
  if (mName.empty() || mNotReloaded || mCreated || mLocked || mSlowPixels) return;
  // Memory is asked for: the storage leaves GL rather than wait for a
  // picture of its size.
  DropGpuTexture(false);
}

void TGLESTextureData::DropGpuTexture(bool spare) {
  if (!mGlName) return;
  TContextForDelete context;
  // The context may be gone when the process ends; GL then has nothing left
  // to delete.
  if (!hostkit::GLContext::Current()) {
    mGlName = 0;
    return;
  }
  TGlStateCache* cache = TGlStateCache::GetInstance();
  if (cache->mWantedTexture == this) cache->mWantedTexture = nullptr;
  if (cache->GetBoundTexture() == this) cache->SynchronizeQlAndGlStates();
  GLuint name = mGlName;
  // Kept or deleted, the name no longer shows this picture.
  TGlFrameRecorder::Interrupt();
  TGlFrameRecorder::TextureChanged(name);
  if (!spare || !mPlainStorage || !TSpareStorages::Keep(name, mStorageWidth, mStorageHeight)) {
    glDeleteTextures(1, &name);
  }
  mGlName = 0;
  mPlainStorage = false;
  std::fill(mApplied, mApplied + 4, kNotSet);
}

}  // namespace QL51
