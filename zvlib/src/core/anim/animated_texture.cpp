/*
 * Turns an animation file and its image into a texture that shows one frame at a time. Get
 * resolves the name to an existing file, reuses a registered asset or creates one, and Process
 * later parses the file into mData, loads the source image and makes one proxy texture per frame.
 * Calls such as DrawSprite load on demand and then pick the proxy at mCurrentFrame. Frames may
 * instead be tiles of an atlas; mSourceTexture then stays null, and several methods choose their
 * path by that.
 */
#include "zv/animated_texture.h"

#include <cctype>
#include <string>

#include "core/anim/animation_files.h"
#include "core/assets/name_ending.h"
#include "core/texture/texture_options.h"
#include "zv/asset_manager.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/proxy_texture.h"
#include "zv/surface_texture.h"
#include "zv/tile_atlas.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TAnimatedTexture, TTexture, ZV_OWN_CLASS_ID(TAnimatedTexture))

namespace {
// A null get_utf8 becomes an empty string, since building std::string from null is undefined.
std::string Std(const str& s) { return s.get_utf8() ? s.get_utf8() : ""; }

}  // namespace

TAnimatedTexture::TAnimatedTexture(const str& name) { mData.mAssetName = name; }

TAnimatedTexture::~TAnimatedTexture() {}

str TAnimatedTexture::Find(const str& name) {
  const std::string whole = Std(name);
  const size_t q = whole.find('?');
  const std::string options = q == std::string::npos ? "" : whole.substr(q);
  std::string rest = whole.substr(0, q);
  for (char& c : rest) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (!zvNameEndsWith(rest, ".xml") && !zvNameEndsWith(rest, ".ani")) rest += ".xml";
  if (TFile::Exists(rest.c_str())) return str((rest + options).c_str());
  const size_t xml = rest.find(".xml");
  if (xml != std::string::npos) rest.replace(xml, 4, ".ani");
  if (TFile::Exists(rest.c_str())) return str((rest + options).c_str());
  return str();
}

boost::shared_ptr<TAnimatedTexture> TAnimatedTexture::Get(const str& name, bool loadNow) {
  const str resolved = Find(name);
  if (resolved.empty()) return boost::shared_ptr<TAnimatedTexture>();
  TAssetManager* manager = TAssetManager::GetInstance();
  if (manager) {
    // The key is the resolved name with its options, so the same file with other options is a
    // separate asset.
    if (boost::shared_ptr<TAsset> asset = manager->GetAsset(resolved)) {
      return asset->GetSharedCast<TAnimatedTexture>();
    }
  }
  std::string mask;
  // A mask that cannot be found makes Get return null before anything is created or registered.
  if (zvOptionValue(Std(resolved), "mask=", &mask) && TSurfaceTexture::Find(mask.c_str()).empty()) {
    return boost::shared_ptr<TAnimatedTexture>();
  }
  return InternalNew(resolved, loadNow);
}

boost::shared_ptr<TAnimatedTexture> TAnimatedTexture::InternalNew(const str& name, bool loadNow) {
  boost::shared_ptr<TAnimatedTexture> texture(new TAnimatedTexture(name));
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(name, texture, true);
  const std::string whole = Std(name);
  texture->mData.mNoRotate = zvHasOption(whole, "norotate");
  std::string image;
  if (zvOptionValue(whole, "image=", &image)) texture->mImageOverride = image.c_str();
  // With "proxyload" nothing is queued; the load waits for a call that needs the data.
  if (!zvHasOption(whole, "proxyload")) texture->QueueToLoad(loadNow);
  return texture;
}

boost::shared_ptr<TAnimatedTexture> TAnimatedTexture::GetRef() {
  return GetSharedCast<TAnimatedTexture>();
}

void TAnimatedTexture::LoadNow() {
  // In any state but kNotLoaded this does nothing, so methods can call LoadIfNeeded freely.
  if (mLoadState == kNotLoaded) InternalLoadNow();
}

void TAnimatedTexture::LoadIfNeeded() { LoadNow(); }

bool TAnimatedTexture::Process() {
  // Saved because parsing may overwrite it: a mask name set beforehand wins over the one in the
  // file.
  const str maskBefore = mData.mMaskName;
  if (!zvParseAnimation(mData, GetRef())) return false;
  const std::string asset = Std(mData.mAssetName);
  const size_t q = asset.find('?');
  const std::string path = asset.substr(0, q);
  const size_t slash = path.find_last_of("/\\");
  // The folder keeps its slash so that names can be appended directly: "anim/walk.xml" gives
  // "anim/". Without a slash it is empty.
  mData.mFolder = slash == std::string::npos ? str() : str(path.substr(0, slash + 1).c_str());
  if (!mImageOverride.empty()) mData.mImageName = mImageOverride;
  if (!maskBefore.empty()) mData.mMaskName = maskBefore;
  // The animation's options are passed on to its image; this comes after the override so that they
  // apply to that name too.
  if (q != std::string::npos) mData.mImageName += str(asset.substr(q).c_str());
  if (!LoadTextures()) {
    zvWriteError(str::getFormatted("Animation %s: its image %s cannot be loaded", mData.mAssetName, mData.mImageName));
    return false;
  }
  // Must follow LoadTextures: the proxies are cut from the source it sets, or taken from the atlas
  // when there is none.
  if (!zvHasOption(asset, "proxyload")) CreateProxyTextures();
  return true;
}

bool TAnimatedTexture::LoadTextures() {
  TAssetManager* manager = TAssetManager::GetInstance();
  if (manager && manager->GetAsset(mData.mAssetName + "[0]")) return true;
  const std::string imageName = Std(mData.mImageName);
  const size_t q = imageName.find('?');
  const str image(imageName.substr(0, q).c_str());
  // The options are rejoined behind the ones added below, so their question mark becomes a comma:
  // "walk.png?norotate" is requested as "walk.png?noqueue,norotate".
  const str extra(q == std::string::npos ? "" : ("," + imageName.substr(q + 1)).c_str());
  // Frames named for tiles of a loaded atlas need no image of their own.
  if (!mData.mFrames.empty() && TTileTexture::Get(mData.mFrames[0].mName)) {
    mData.mHasAlpha = true;
    return true;
  }
  boost::shared_ptr<TSurfaceTexture> source;
  // Each form is tried in the animation's own folder first, then by the bare name. With a mask,
  // image and mask move together: both come from the folder or neither does.
  if (!mData.mMaskName.empty()) {
    source = TSurfaceTexture::GetMerged(mData.mFolder + image + "?alpha,noqueue" + extra,
                                        mData.mFolder + mData.mMaskName, false);
    if (!source) source = TSurfaceTexture::GetMerged(image + "?alpha,noqueue" + extra, mData.mMaskName, false);
  } else {
    source = TSurfaceTexture::Get(mData.mFolder + image + "?noqueue" + extra, false);
    if (!source) source = TSurfaceTexture::Get(image + "?noqueue" + extra, false);
  }
  // The source is processed here and now, so its failure fails the animation's load as well.
  if (!source || !source->Process()) return false;
  source->NoLoad();
  mData.mHasAlpha = source->HasAlpha();
  mData.mSourceTexture = source;
  return true;
}

void TAnimatedTexture::CreateProxyTextures() { zvCreateFrameTextures(mData); }

// Keeps mProxyTextures parallel to mFrames, so one index serves both. Whatever the tile lookup
// returns is pushed, even null, because skipping an entry would shift every later frame; users of
// the list therefore check for null.
void zvCreateFrameTextures(TAnimatedTextureData& data) {
  const str base = TAsset::RemoveFlags(data.mAssetName, "slow,proxyload");
  data.mProxyTextures.clear();
  data.mProxyTextures.reserve(data.mFrames.size());
  for (size_t i = 0; i < data.mFrames.size(); ++i) {
    const TAnimationFrame& f = data.mFrames[i];
    if (!data.mSourceTexture) {
      data.mProxyTextures.push_back(TTileTexture::Get(f.mName));
      continue;
    }
    // The rectangle is given by its edges, not its size: a 30x40 frame at (10, 20) becomes (10,
    // 20, 40, 60). The name is the base plus the index, such as "walk.xml[3]".
    data.mProxyTextures.push_back(TProxyTexture::Create(str::getFormatted("%s[%d]", base, int(i)),
                                                        TRect(f.mX, f.mY, f.mX + f.mW, f.mY + f.mH),
                                                        data.mSourceTexture, false));
  }
}

// Shows every frame once in file order: three frames give keys for 0, 1 and 2, each with the
// default time. The texture is passed as a weak pointer, as the timeline is itself held in the
// texture's data and a strong one would form a cycle.
void TAnimatedTexture::SetDefaultTimeline(TAnimatedTextureData& data, const boost::weak_ptr<TAnimatedTexture>& owner) {
  boost::shared_ptr<TKeyFramedAnimation> timeline(new TKeyFramedAnimation("main", 50));
  for (int i = 0; i < data.GetFrameCount(); ++i) {
    timeline->GetKeyFrames().push_back(T2dKeyFrame(T2dKeyFrame::kDefaultTime, i, T2dKeyFrame::kShowFrame));
  }
  timeline->SetTexture(owner);
  data.mTimelines["main"] = timeline;
}

int TAnimatedTexture::GetNumFrames() {
  LoadIfNeeded();
  return mData.GetFrameCount();
}

void TAnimatedTexture::SetCurrentFrame(int index) {
  LoadIfNeeded();
  // -1 is accepted and means that nothing is drawn; any other index outside the frames is ignored
  // and the current one stays.
  if (index >= -1 && index < mData.GetFrameCount()) mData.mCurrentFrame = index;
}

boost::shared_ptr<TTexture> TAnimatedTexture::GetCurrentFrameTexture() {
  LoadIfNeeded();
  // The proxy list is checked separately because it can be shorter than the frame list: with
  // "proxyload", Process makes no proxies.
  if (!FrameInRange() || size_t(mData.mCurrentFrame) >= mData.mProxyTextures.size()) {
    return boost::shared_ptr<TTexture>();
  }
  return mData.mProxyTextures[size_t(mData.mCurrentFrame)];
}

TVec2 TAnimatedTexture::GetRegistrationPoint(int frame) {
  LoadIfNeeded();
  if (frame < 0 || frame >= mData.GetFrameCount()) return TVec2(0, 0);
  return TVec2(float(mData.mFrames[size_t(frame)].mRegX), float(mData.mFrames[size_t(frame)].mRegY));
}

// On false the output matrix is left untouched, so callers must test the result before using it.
bool TAnimatedTexture::GetFrameTransform(int frame, TMat3* transform) {
  LoadIfNeeded();
  if (frame < 0 || frame >= mData.GetFrameCount() || !mData.mFrames[size_t(frame)].HasTransform()) return false;
  // Six values are stored; the rest of the matrix is fixed as 0, 0, 1, and the last pair goes
  // beside the 1.
  const float* t = mData.mFrames[size_t(frame)].mTransform;
  *transform = TMat3(t[0], t[1], 0, t[2], t[3], 0, t[4], t[5], 1);
  return true;
}

boost::shared_ptr<T2dAnimation> TAnimatedTexture::Get2dAnimation(const str& timeline) {
  LoadIfNeeded();
  auto it = mData.mTimelines.find(timeline);
  return it == mData.mTimelines.end() ? boost::shared_ptr<T2dAnimation>() : it->second;
}

void TAnimatedTexture::DrawSprite(const TDrawSpec& spec) {
  // Tested before loading, so a hidden sprite does not trigger a load.
  if (mData.mCurrentFrame == -1) return;
  LoadIfNeeded();
  if (!FrameInRange()) return;
  const TAnimationFrame& frame = mData.mFrames[size_t(mData.mCurrentFrame)];
  // The caller's spec is const and may be reused, so the frame's adjustments go into a copy.
  TDrawSpec copy = spec;
  // A centre chosen by the caller wins; otherwise the frame's registration point is used.
  if (!(copy.mFlags & TDrawSpec::kUseCenter)) {
    copy.mFlags |= TDrawSpec::kUseCenter;
    copy.mCenter = TVec2(float(frame.mRegX), float(frame.mRegY));
  }
  TMat3 transform;
  // The order matters, as matrix products do not commute: the frame's own transform is the left
  // factor.
  if (GetFrameTransform(mData.mCurrentFrame, &transform)) copy.mTransform = transform * copy.mTransform;
  // Opacities multiply: a frame at 0.5 drawn with 0.5 comes out at 0.25.
  copy.mAlpha *= frame.mAlpha;
  if (size_t(mData.mCurrentFrame) < mData.mProxyTextures.size() && mData.mProxyTextures[size_t(mData.mCurrentFrame)]) {
    mData.mProxyTextures[size_t(mData.mCurrentFrame)]->DrawSprite(copy);
  }
}

unsigned TAnimatedTexture::GetWidth() const {
  // Being const, this cannot load: before a load, or with frame -1, the size is 0.
  return FrameInRange() ? unsigned(mData.mFrames[size_t(mData.mCurrentFrame)].mW) : 0;
}

unsigned TAnimatedTexture::GetHeight() const {
  return FrameInRange() ? unsigned(mData.mFrames[size_t(mData.mCurrentFrame)].mH) : 0;
}

bool TAnimatedTexture::HasAlpha() const {
  // A source texture is asked each time; the stored flag serves atlas frames, for which
  // LoadTextures sets it to true.
  return mData.mSourceTexture ? mData.mSourceTexture->HasAlpha() : mData.mHasAlpha;
}

bool TAnimatedTexture::IsRotated() const {
  if (!FrameInRange() || size_t(mData.mCurrentFrame) >= mData.mProxyTextures.size()) return false;
  const boost::shared_ptr<TTexture>& proxy = mData.mProxyTextures[size_t(mData.mCurrentFrame)];
  return proxy && proxy->IsRotated();
}

void TAnimatedTexture::Release() {
  // The frames share one source, so this affects them all; atlas tiles are left alone.
  if (mData.mSourceTexture) mData.mSourceTexture->Release();
}

void TAnimatedTexture::Restore() {
  if (mData.mSourceTexture) mData.mSourceTexture->Restore();
}

bool TAnimatedTexture::IsSlow() const { return mData.mSourceTexture && mData.mSourceTexture->IsSlow(); }

bool TAnimatedTexture::IsRenderTarget() const {
  return mData.mSourceTexture && mData.mSourceTexture->IsRenderTarget();
}

bool TAnimatedTexture::Lock(TColor32** pixels, unsigned* pitch, ELockModes mode) {
  // This locks the whole source image, not the current frame's rectangle, so pixel offsets must
  // include the frame's position.
  if (mData.mSourceTexture) return mData.mSourceTexture->Lock(pixels, pitch, mode);
  if (FrameInRange() && size_t(mData.mCurrentFrame) < mData.mProxyTextures.size() &&
      mData.mProxyTextures[size_t(mData.mCurrentFrame)]) {
    return mData.mProxyTextures[size_t(mData.mCurrentFrame)]->Lock(pixels, pitch, mode);
  }
  return false;
}

void TAnimatedTexture::Unlock() {
  if (mData.mSourceTexture) mData.mSourceTexture->Unlock();
}

void TAnimatedTexture::Clear() {
  if (mData.mSourceTexture) {
    // Clears the shared image, and with it every frame, not just the current one.
    mData.mSourceTexture->Clear();
  } else if (FrameInRange() && size_t(mData.mCurrentFrame) < mData.mProxyTextures.size() &&
             mData.mProxyTextures[size_t(mData.mCurrentFrame)]) {
    mData.mProxyTextures[size_t(mData.mCurrentFrame)]->Clear();
  }
}

bool TAnimatedTexture::Save(const str& fileName, float quality) {
  // With a source the full sheet is saved; only atlas frames are saved singly.
  if (mData.mSourceTexture) return mData.mSourceTexture->Save(fileName, quality);
  if (FrameInRange() && size_t(mData.mCurrentFrame) < mData.mProxyTextures.size() &&
      mData.mProxyTextures[size_t(mData.mCurrentFrame)]) {
    return mData.mProxyTextures[size_t(mData.mCurrentFrame)]->Save(fileName, quality);
  }
  return false;
}

void TAnimatedTexture::CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> destination) {
  LoadIfNeeded();
  // Copies from the current frame alone; when there is none, the destination stays unchanged.
  if (boost::shared_ptr<TTexture> frame = GetCurrentFrameTexture()) frame->CopyPixels(x, y, source, destination);
}

}  // namespace QL51
