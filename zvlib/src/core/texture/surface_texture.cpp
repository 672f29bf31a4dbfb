/*
 * Finds, loads, creates, draws, locks and saves textures whose pixels live in a TTextureData that
 * each texture owns. Get and GetMerged reuse a registered texture or make an unloaded one, while
 * Create builds storage at once and marks it loaded. Unloaded textures are filled by Process, and
 * many accessors trigger that through LoadIfNeeded, so a const getter can read a file. DrawSprite
 * sets up the renderer's 2d effect, then Draw sends the four corners. Pixel access goes through
 * Lock and Unlock, which must be paired because the texture mutex is held between them.
 */
#include "zv/surface_texture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/assets/name_ending.h"
#include "core/texture/texture_data.h"
#include "core/texture/texture_options.h"
#include "zv/asset_manager.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/platform_data.h"
#include "zv/proxy_texture.h"
#include "zv/effect.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/vertex_set.h"
#include "core/texture/texture_lock.h"
#include "zv/tls.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TSurfaceTexture, TTexture, ZV_OWN_CLASS_ID(TSurfaceTexture))

namespace {

// Find tries these in order, so when bg.jpg and bg.png both exist, the name "bg" resolves to
// bg.jpg.
const char* const kExtensions[] = {".pvz", ".pvr", ".jpg", ".png", ".jp2"};

// Matches anywhere in the text, not just at its end, so "a.png?alpha" still counts as a .png name.
bool Contains(const str& text, const char* part) { return std::string(text.get_utf8()).find(part) != std::string::npos; }

// -1 until the first draw reads the switch.
int sSoftwareCulling = -1;

// Kept alive to the frame's end (see TAssetManager::Hold).
template <class T>
boost::shared_ptr<T> HeldForTheFrame(boost::shared_ptr<T> texture) {
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->Hold(texture);
  return texture;
}

// Returns its argument so that Get can wrap it around the value it returns.
boost::shared_ptr<TSurfaceTexture> KeptForReopening(boost::shared_ptr<TSurfaceTexture> texture) {
  TSurfaceTexture::KeepForReopening(texture);
  return texture;
}

}  // namespace

void TSurfaceTexture::KeepForReopening(const boost::shared_ptr<TSurfaceTexture>& texture) {
  TAssetManager* manager = TAssetManager::GetInstance();
  // Created textures are left out, as are those not loaded yet. The kLoaded test also means that
  // GetInternalSize below cannot start a load.
  if (!manager || !texture || texture->GetLoadState() != kLoaded || texture->mData->mCreated) return;
  const TPoint size = texture->GetInternalSize();
  // The size passed is in bytes at four per texel: 512x256 counts as 524288. Widening to size_t
  // first keeps the product from overflowing int.
  manager->Keep(texture, size_t(size.x) * size_t(size.y) * 4);
}

// The next Draw asks the platform again.
void TSurfaceTexture::ForgetSoftwareCulling() { sSoftwareCulling = -1; }

TSurfaceTexture::TSurfaceTexture() : mData(TPlatformData::NewTextureData()) {}

TSurfaceTexture::~TSurfaceTexture() {
  if (mData->mKeptImage) FreeImage(mData->mKeptImage, mData->mName);
  mData->mKeptImage = nullptr;
  // A texture destroyed while locked must still give the mutex back, and Unlock needs mData, so
  // mData is deleted last.
  if (mData->mLocked) Unlock();
  if (mData->mName.empty()) {
    // InternalNew registers nameless textures under a handle made from their address. The entry
    // has to go with the object, since a later texture may get the same address.
    if (TAssetManager* manager = TAssetManager::GetInstance()) manager->RemoveAsset(TTextureData::RawTextureHandle(this));
  }
  delete mData;
}

str TSurfaceTexture::Find(const str& name) {
  const std::string text = name.get_utf8();
  // Everything from the '?' on is load options, not part of the path. With only art/bg.png on
  // disk, "art/bg?alpha" splits into "art/bg" and "?alpha" and comes back as "art/bg.png?alpha".
  const size_t mark = text.find('?');
  const std::string base = text.substr(0, mark);
  const std::string options = mark == std::string::npos ? std::string() : text.substr(mark);
  if (TFile::Exists(base.c_str())) {
    for (const char* extension : kExtensions) {
      if (zvNameEndsWith(base, extension)) return name;
    }
    // A file that exists under the exact name but has none of the known extensions is refused; no
    // extension is appended to it.
    return str();
  }
  for (const char* extension : kExtensions) {
    const std::string candidate = base + extension;
    if (TFile::Exists(candidate.c_str())) return str((candidate + options).c_str());
  }
  return str();
}

// Each codec must free its own pixels, so fileName has to be the name of the file they were
// decoded from. Names with neither .png nor .jpg go to the JPEG 2000 codec.
void TSurfaceTexture::FreeImage(unsigned char* pixels, const str& fileName) {
  if (Contains(fileName, ".png")) {
    EzPngFreeImage(pixels);
  } else if (Contains(fileName, ".jpg")) {
    EzJpegFreeImage(pixels);
  } else {
    EzJp2FreeImage(pixels);
  }
}

boost::shared_ptr<TSurfaceTexture> TSurfaceTexture::InternalNew(const str& name, bool unregistered) {
  boost::shared_ptr<TSurfaceTexture> texture(new TSurfaceTexture());
  if (!unregistered) {
    if (TAssetManager* manager = TAssetManager::GetInstance()) {
      // The name is the registry key exactly as the caller wrote it, options included, so "bg" and
      // "bg?alpha" are two textures.
      manager->AddAsset(name.empty() ? TTextureData::RawTextureHandle(texture.get()) : name, texture, false);
    }
  }
  return texture;
}

boost::shared_ptr<TSurfaceTexture> TSurfaceTexture::Get(const str& name, bool loadNow) {
  // The file is checked before the registry, so a name that no longer resolves gives null even if
  // its texture is still registered.
  if (Find(name).empty()) return boost::shared_ptr<TSurfaceTexture>();
  if (boost::shared_ptr<TTexture> registered = InternalGet(name)) {
    if (boost::shared_ptr<TSurfaceTexture> surface = registered->GetCast<TSurfaceTexture>()) {
      return KeptForReopening(HeldForTheFrame(surface));
    }
  }
  const bool noqueue = zvHasOption(name.get_utf8(), "noqueue");
  boost::shared_ptr<TSurfaceTexture> texture = InternalNew(name, noqueue);
  texture->mData->mName = name;
  // Lets the decoder's answer set mAlpha, unless LoadFile finds an "alpha", "noalpha" or "mask="
  // option in the name.
  texture->mData->mDetectAlpha = true;
  // With "noqueue" nothing is loaded here, even when loadNow is set; the first call that reaches
  // LoadIfNeeded does it.
  if (!noqueue) texture->QueueToLoad(loadNow);
  if (loadNow && texture->mLoadState == kFailed) return boost::shared_ptr<TSurfaceTexture>();
  // An unregistered texture cannot be found again: holding it would share
  // nothing.
  return noqueue ? texture : KeptForReopening(HeldForTheFrame(texture));
}

boost::shared_ptr<TSurfaceTexture> TSurfaceTexture::GetMerged(const str& image, str mask, bool loadNow) {
  if (Find(image).empty() || Find(mask).empty()) return boost::shared_ptr<TSurfaceTexture>();
  // The pair shares one registry key, such as "a.png?mask=b.png", while mName and mMaskName below
  // keep the two files apart for LoadFile.
  const str key = image + "?mask=" + mask;
  if (boost::shared_ptr<TTexture> registered = InternalGet(key)) {
    if (boost::shared_ptr<TSurfaceTexture> surface = registered->GetCast<TSurfaceTexture>()) {
      return HeldForTheFrame(surface);
    }
  }
  boost::shared_ptr<TSurfaceTexture> texture = InternalNew(key, false);
  texture->mData->mAlpha = true;
  texture->mData->mName = image;
  texture->mData->mMaskName = mask;
  // Without loadNow the texture is not even queued, and stays unloaded until its first use.
  if (loadNow) {
    texture->QueueToLoad(true);
    if (texture->mLoadState == kFailed) return boost::shared_ptr<TSurfaceTexture>();
  }
  return HeldForTheFrame(texture);
}

boost::shared_ptr<TSurfaceTexture> TSurfaceTexture::Create(unsigned width, unsigned height, bool alpha,
                                                           TTexture::ETextureTypes type, bool unregistered,
                                                           bool clear, const str& name) {
  boost::shared_ptr<TSurfaceTexture> texture = InternalNew(name, unregistered);
  TTextureData* data = texture->mData;
  data->mAlpha = alpha;
  data->mCreated = true;
  // CreateTexture is passed only the size and the clear flag, so the type has to be recorded in
  // mData before it runs.
  switch (type) {
    case kRenderTarget:
      data->mRenderTarget = true;
      break;
    case kSlow:
      data->mSlow = true;
      break;
    case kNotReloaded:
      data->mNotReloaded = true;
      break;
    case kProgramFilled:
      data->mProgramFilled = true;
      break;
    case kProgramFilledNotReloaded:
      data->mProgramFilled = true;
      data->mNotReloaded = true;
      break;
    default:
      break;
  }
  if (!data->CreateTexture(width, height, clear)) return boost::shared_ptr<TSurfaceTexture>();
  texture->FixTextureCoordinates();
  // Nothing was queued, so the state is set by hand. Left at kNotLoaded, the next LoadIfNeeded
  // would try to read a file for a texture that was made in memory.
  texture->mLoadState = kLoaded;
  return texture;
}

boost::shared_ptr<TSurfaceTexture> TSurfaceTexture::FromTexture(boost::shared_ptr<TTexture> texture) {
  if (!texture) return boost::shared_ptr<TSurfaceTexture>();
  if (boost::shared_ptr<TSurfaceTexture> surface = texture->GetCast<TSurfaceTexture>()) return surface;
  if (boost::shared_ptr<TProxyTexture> proxy = texture->GetCast<TProxyTexture>()) {
    // Recursion unwraps a proxy that stands for another proxy. The result is null when the
    // innermost texture is not a TSurfaceTexture.
    return FromTexture(proxy->GetBackingTexture());
  }
  return boost::shared_ptr<TSurfaceTexture>();
}

// The pointer returned carries no ownership: it is good only while something else keeps the
// surface alive.
TSurfaceTexture* TSurfaceTexture::FromTexture(TTexture* texture) {
  if (!texture) return nullptr;
  if (TSurfaceTexture* surface = texture->TAsset::GetCast<TSurfaceTexture>()) return surface;
  if (TProxyTexture* proxy = texture->TAsset::GetCast<TProxyTexture>()) return FromTexture(proxy->GetBackingTexture().get());
  return nullptr;
}

boost::shared_ptr<TSurfaceTexture> TSurfaceTexture::GetRef() { return GetCast<TSurfaceTexture>(); }

void TSurfaceTexture::LoadIfNeeded() const {
  // A failed load is not tried again here, because kFailed differs from kNotLoaded.
  if (mLoadState != kNotLoaded) return;
  const_cast<TSurfaceTexture*>(this)->QueueToLoad(true);
}

bool TSurfaceTexture::Process() {
  if (!mData->LoadFile(mData->mName.get_utf8(), mData->mMaskName.get_utf8())) return false;
  // Must follow LoadFile, which settles the picture and storage sizes compared here.
  FixTextureCoordinates();
  MarkMemoryUsed();
  return true;
}

void TSurfaceTexture::FixTextureCoordinates() {
  if (mData->mWidth == mData->mStorageWidth && mData->mHeight == mData->mStorageHeight) {
    mData->mCoordinateFix = false;
    return;
  }
  mData->mCoordinateFix = true;
  // Storage may be larger than the picture: 100 texels in a storage 128 wide give 0.78125, the
  // share of the width that holds the picture. A zero storage size gives 1 instead of a division
  // by zero.
  mData->mUV[2] = mData->mStorageWidth ? float(mData->mWidth) / float(mData->mStorageWidth) : 1.0f;
  mData->mUV[3] = mData->mStorageHeight ? float(mData->mHeight) / float(mData->mStorageHeight) : 1.0f;
}

bool TSurfaceTexture::GetUV(float* uv, bool* rotated) {
  // False means that the picture fills its storage, and leaves uv and rotated unwritten. Either
  // pointer may be null.
  if (!mData->mCoordinateFix) return false;
  if (rotated) *rotated = false;
  if (uv) {
    uv[0] = 0;
    uv[1] = 0;
    uv[2] = mData->mUV[2];
    uv[3] = mData->mUV[3];
  }
  return true;
}

void TSurfaceTexture::Release() {
  mData->Release();
  // A storage that gave its pixels back loads again on its next use.
  if (mLoadState == kLoaded && !mData->HasPixels() && !mData->mName.empty()) mLoadState = kNotLoaded;
}

void TSurfaceTexture::Restore() {
  mData->Restore();
  // A texture without a file name has nothing to load from, and one marked mNotReloaded is left to
  // whoever filled it.
  if (mData->mNotReloaded || mData->mName.empty()) return;
  QueueToLoad(false);
}

unsigned TSurfaceTexture::GetWidth() const {
  // A size already known is returned without a load, whatever the load state. After a failed load
  // the result can be 0.
  if (mData->mWidth == 0) LoadIfNeeded();
  return mData->mWidth;
}

unsigned TSurfaceTexture::GetHeight() const {
  if (mData->mHeight == 0) LoadIfNeeded();
  return mData->mHeight;
}

str TSurfaceTexture::GetName() const { return mData->mName; }

bool TSurfaceTexture::IsSlow() const {
  // Loading can turn a texture slow, through a name option or because the picture exceeds the
  // device's size, so the flag is settled only afterwards.
  LoadIfNeeded();
  return mData->mSlow;
}

// These three report the flags as they stand and start no load.
bool TSurfaceTexture::IsRenderTarget() const { return mData->mRenderTarget; }
bool TSurfaceTexture::IsLocked() const { return mData->mLocked; }
bool TSurfaceTexture::IsNoRotate() const { return mData->mNoRotate; }

bool TSurfaceTexture::HasAlpha() const {
  LoadIfNeeded();
  return mData->mAlpha;
}

TPoint TSurfaceTexture::GetInternalSize() const {
  LoadIfNeeded();
  return mData->InternalSize();
}

void TSurfaceTexture::DrawSprite(const TDrawSpec& draw) {
  LoadIfNeeded();
  // A failed load leaves no pixels, so it ends here and draws nothing. Slow textures are not drawn
  // as sprites.
  if (!mData->HasPixels() || mData->mSlow || draw.mAlpha == 0) return;
  if (!TRenderer::Exists()) return;
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer->In2d()) return;
  const boost::shared_ptr<TEffect> effect = renderer->GetDefault2dEffect();
  TBasicEffect* basic = effect ? effect->GetCast<TBasicEffect>() : nullptr;
  if (!basic) return;
  basic->SetTexture(GetRef());
  const TEffect::EBlendMode previous = effect->GetBlendMode();
  // A blend mode of -1 in the draw means the one the effect already has.
  const TEffect::EBlendMode mode = draw.mBlendMode == -1 ? previous : TEffect::EBlendMode(draw.mBlendMode);
  // A picture drawn texel for pixel is read texel for texel, not filtered:
  // the pixels are the same for much less work (a dialog's full-screen dim
  // and panels are most of its pixels). An opaque one (no pixel of it
  // transparent, whatever its alpha flag) hides what lies under it besides:
  // it is copied, not blended (a full-screen floor is most of a frame's
  // pixels).
  if (DrawsTexelForPixel(draw, *renderer)) {
    // Alpha test, filtering and blend mode belong to the shared effect, so they are read before
    // any change and put back after the draw.
    const unsigned char alphaTest = effect->GetAlphaTest();
    const TBasicEffect::EFilteringMode filtering = basic->GetFilteringMode();
    // Copying needs alpha blending, full draw alpha, no alpha flag and no transparent texel. A
    // draw at alpha 0.5 is still blended, since what lies under it must show through.
    const bool copy =
        mode == TEffect::kBlendAlpha && draw.mAlpha >= 1.0f && !HasAlpha() && !mData->mTransparentPixels;
    if (copy || draw.mBlendMode != -1) effect->SetBlendMode(copy ? TEffect::kBlendNone : mode);
    basic->SetFilteringMode(TBasicEffect::kFilterNearest);
    Draw(draw);
    basic->SetFilteringMode(filtering);
    if (copy || draw.mBlendMode != -1) effect->SetBlendMode(previous);
    effect->SetAlphaTest(alphaTest);
    return;
  }
  if (draw.mBlendMode == -1) {
    Draw(draw);
    return;
  }
  effect->SetBlendMode(mode);
  Draw(draw);
  if (previous != -1) effect->SetBlendMode(previous);
}

bool TSurfaceTexture::DrawsTexelForPixel(const TDrawSpec& draw, const TRenderer& renderer) const {
  // GetRenderVerts knows nothing of these matrices, so its corners are screen positions only while
  // both are at their default.
  if (!(renderer.GetWorldMatrix() == TMat4()) || !(renderer.GetViewMatrix() == TMat4())) return false;
  TVec2 c[4];
  TVec2 uv[2];
  GetRenderVerts(draw, c, uv);
  // Unturned and unflipped, its corners on whole pixels.
  if (c[0].x != c[3].x || c[1].x != c[2].x || c[0].y != c[1].y || c[2].y != c[3].y) return false;
  const float w = c[1].x - c[0].x, h = c[3].y - c[0].y;
  // A flip or half turn keeps the edges straight but makes w or h negative. A picture 65 wide
  // centred on x = 100 starts at 67.5 and fails the whole-pixel test.
  if (w <= 0 || h <= 0 || c[0].x != std::floor(c[0].x) || c[0].y != std::floor(c[0].y)) return false;
  // Unscaled: as many of the picture's texels, from a whole one.
  const float pw = float(GetWidth()), ph = float(GetHeight());
  // Turns uv back into texels. Texels 16 to 48 of a picture 64 wide have uv 0.25 to 0.75, giving
  // left 16 and width 32; at scale 2, w is 64 and the test fails. A rounding mismatch only sends
  // the sprite down the filtered path.
  const float left = uv[0].x * pw, top = uv[0].y * ph;
  if (uv[1].x * pw - left != w || uv[1].y * ph - top != h || left != std::floor(left) || top != std::floor(top)) {
    return false;
  }
  // Stored at the picture's own size.
  const TPoint storage = GetInternalSize();
  if (!mData->mCoordinateFix) return float(storage.x) == pw && float(storage.y) == ph;
  // Padding is accepted, scaling is not: 0.78125 of a storage 128 wide is the picture's 100.
  return mData->mUV[2] * float(storage.x) == pw && mData->mUV[3] * float(storage.y) == ph;
}

void TSurfaceTexture::Draw(const TDrawSpec& draw) {
  TVec2 corners[4];
  TVec2 uv[2];
  GetRenderVerts(draw, corners, uv);
  TTransformedLitVert vertices[4];
  CreateVertsFromRect(vertices, corners, uv, draw.mAlpha, draw.mTint);
  TRenderer* renderer = TRenderer::GetInstance();
  // The platform is asked once and the answer kept for all textures.
  if (sSoftwareCulling < 0) sSoftwareCulling = TPlatform::IsEnabled(TPlatform::kSoftwareTextureCulling) ? 1 : 0;
  if (sSoftwareCulling == 1 && IsOffScreen(vertices)) return;
  renderer->DrawVertices(TRenderer::kTriangleFan, TVertexSet(vertices, 4));
}

bool TSurfaceTexture::IsOffScreen(const TTransformedLitVert* vertices) {
  TRenderer* renderer = TRenderer::GetInstance();
  const TURect clip = renderer->GetClippingRectangle();
  // An empty clipping rectangle culls nothing.
  if (clip.left >= clip.right) return false;
  // A turned sprite can have any corner outermost, so all four are compared.
  float minX = vertices[0].mPos.x, maxX = minX, minY = vertices[0].mPos.y, maxY = minY;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, vertices[i].mPos.x);
    maxX = std::max(maxX, vertices[i].mPos.x);
    minY = std::min(minY, vertices[i].mPos.y);
    maxY = std::max(maxY, vertices[i].mPos.y);
  }
  const TRect viewport = renderer->GetViewport();
  const float vx = float(viewport.left), vy = float(viewport.top);
  // The clip edges are moved into the viewport's coordinates first. With clip 100 to 300 and
  // viewport left 100 the visible range is 0 to 200: a sprite starting at 210 is skipped, one
  // starting at exactly 200 is still drawn.
  return float(clip.right) - vx < minX || float(clip.left) - vx > maxX || minY > float(clip.bottom) - vy ||
         maxY < float(clip.top) - vy;
}

// The pixels must be mWidth by mHeight colours, row after row without padding.
void TSurfaceTexture::SetPixels(const TColor32* pixels) {
  LoadIfNeeded();
  if (mData->HasPixels()) mData->FillSurface(mData->mWidth, mData->mHeight, const_cast<TColor32*>(pixels));
}

bool TSurfaceTexture::Lock(TColor32** pixels, unsigned* pitch, ELockModes mode) {
  if (mData->mLocked) return false;
  // Only thread 0 loads on demand. On another thread an unloaded texture without pixels makes Lock
  // return false.
  if (mLoadState == kNotLoaded && zvThreadId() == 0) LoadIfNeeded();
  if (!mData->HasPixels()) return false;
  if (mData->mRenderTarget && mode != kLockReadOnly) return false;
  // Taken before the storage is locked and kept until Unlock. If the storage refuses, it is given
  // back at once, because the caller will not call Unlock after a false result.
  mLockMutex = TTextureLock::Acquire();
  mData->mLocked = mData->Lock(pixels, pitch, mode);
  if (!mData->mLocked) {
    TTextureLock::Give(mLockMutex);
    mLockMutex = nullptr;
  }
  return mData->mLocked;
}

void TSurfaceTexture::Unlock() {
  if (!mData->mLocked) return;
  mData->mLocked = false;
  // The storage is unlocked before the mutex is given back, so no thread waiting for the mutex
  // meets a storage still locked.
  mData->Unlock();
  TTextureLock::Give(mLockMutex);
  mLockMutex = nullptr;
}

void TSurfaceTexture::Clear() {
  LoadIfNeeded();
  if (!mData->HasPixels()) return;
  mData->Clear();
}

void TSurfaceTexture::CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> destination) {
  LoadIfNeeded();
  if (!mData->HasPixels()) return;
  TTextureLock lock;
  boost::shared_ptr<TSurfaceTexture> target = FromTexture(destination);
  // Thread 0 copies nothing while the renderer is in a draw; the call returns without an error.
  if (TRenderer::Exists() && TRenderer::GetInstance()->InDraw() && zvThreadId() == 0) return;
  TRect rect(0, 0, int32_t(GetWidth()), int32_t(GetHeight()));
  if (source) rect.Intersect(*source, rect);
  if (x < 0) {
    // A negative position cuts the source instead: x = -5 moves left from 0 to 5 and the copy
    // starts at 0.
    rect.left -= x;
    x = 0;
  }
  if (y < 0) {
    rect.top -= y;
    y = 0;
  }
  if (destination) {
    const int32_t width = int32_t(destination->GetWidth());
    const int32_t height = int32_t(destination->GetHeight());
    // Cuts what would pass the destination's edge. For a source 0 to 64 placed at x = 80 in a
    // width of 100, right becomes 20. At x = 120 it becomes -20, an empty rectangle that copies
    // nothing.
    if (width < rect.right - rect.left + x) rect.right = rect.left - x + width;
    if (height < rect.bottom - rect.top + y) rect.bottom = rect.top - y + height;
  }
  if (rect.IsEmpty()) return;
  mData->CopyPixels(x, y, &rect, target ? boost::shared_ptr<TTexture>(target) : destination);
}

bool TSurfaceTexture::Save(const str& fileName, float quality) {
  TTextureLock lock;
  LoadIfNeeded();
  // The name picks the format, .jpg first, so a name holding both endings is written as JPEG.
  const bool jpeg = Contains(fileName, ".jpg");
  if (!jpeg && !Contains(fileName, ".png")) {
    zvWriteDbg("TSurfaceTexture::Save only supports .jpg and .png files");
    return false;
  }
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!Lock(&pixels, &pitch, kLockReadOnly)) return false;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(pixels);
  // Lock gives the pitch in pixels and the codecs take bytes, hence the factor of four.
  const bool saved = jpeg ? EzJpegSaveImage(fileName.get_utf8(), quality, int(GetWidth()), int(GetHeight()),
                                            int(pitch * 4), bytes)
                          : EzPngSaveImage(fileName.get_utf8(), quality, int(GetWidth()), int(GetHeight()),
                                           int(pitch * 4), bytes);
  Unlock();
  return saved;
}

}  // namespace QL51
