/*
 * Finds, loads and shares assets by name, and decides how long unused ones stay in memory.
 * LoadAsset looks in the registry first, then resolves a file, picks a getter by extension and
 * registers the result under its full and short names. The registry holds weak pointers, so an
 * asset lives only while a user, the current frame's holds or the kept list owns it. The kept list
 * runs from newest to oldest and is trimmed against a byte budget, except for pinned entries.
 * Registry, holds and kept list share one mutex.
 */
#include "zv/asset_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "zv/animated_texture.h"
#include "zv/container_file.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/mutex.h"
#include "zv/script_code.h"
#include "zv/texture.h"
#include "zv/tile_atlas.h"

namespace QL51 {

TMutex* gAssetMapMutex = nullptr;

namespace {

TAssetManager* sInstance = nullptr;

TMutex& RegistryMutex() {
  static TMutex mutex;
  return mutex;
}

// The kinds of the engine's own subsystems are known from the start: images
// (a tile of an atlas first, else a texture), animated textures, compiled
// scripts, tile atlases (the atlas being the table's folder) and 3D
// container files. Sounds register theirs while a sound manager lives to
// play them.
boost::shared_ptr<TAsset> GetTexture(const str& loadName, bool) {
  if (boost::shared_ptr<TTexture> tile = TTileAtlas::GetTextureRef(loadName)) return tile;
  return TTexture::Get(loadName);
}

// The flag is ignored here as in the other built-in getters; LoadAsset itself finishes a load that
// was asked for at once.
boost::shared_ptr<TAsset> GetAnimatedTexture(const str& loadName, bool) {
  return TAnimatedTexture::Get(loadName, false);
}

boost::shared_ptr<TAsset> GetScriptCode(const str& loadName, bool) {
  return TScriptCode::Get(loadName, str(), nullptr);
}

boost::shared_ptr<TAsset> GetContainerFile(const str& loadName, bool) { return TContainerFile::Get(loadName, false); }

// "ui/icons/table.tal" gives the folder "ui/icons"; a table without a folder, "icons.tal", gives
// "icons".
boost::shared_ptr<TAsset> GetTileAtlas(const str& loadName, bool) {
  std::string folder = TAsset::BaseName(loadName).get_utf8();
  const size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? folder.substr(0, folder.rfind('.')) : folder.substr(0, slash);
  return TTileAtlas::Get(str(folder.c_str()));
}

// Keys carry no dot and must match the file's ending exactly, case included. An extension with no
// entry, such as "ogg" before anything registers it, makes LoadAsset return an empty pointer.
std::map<str, TAssetManager::TKindGetter>& Kinds() {
  static std::map<str, TAssetManager::TKindGetter> kinds = {
      {"jpg", GetTexture},         {"png", GetTexture},         {"jp2", GetTexture},
      {"pvr", GetTexture},         {"pvz", GetTexture},         {"xml", GetAnimatedTexture},
      {"anm", GetAnimatedTexture}, {"ani", GetAnimatedTexture}, {"lua", GetScriptCode},
      {"tal", GetTileAtlas},       {"p3d", GetContainerFile},   {"dae", GetContainerFile}};
  return kinds;
}

// Needs a manager to have been built, since the mutex pointer is null until then.
class TRegistryLock {
 public:
  TRegistryLock() { gAssetMapMutex->Lock(-1); }
  ~TRegistryLock() { gAssetMapMutex->Unlock(); }
};

// Tried in this order, so for "logo" a "logo.xml" wins over a "logo.png" beside it.
const char* const kStandardExtensions[] = {".xml", ".ani", ".anm", ".jpg", ".jp2", ".png", ".spx", ".ogg",
                                           ".mesh", ".lua", ".p3d", ".dae", ".pvr", ".pvz", ".caf", ".tal"};

}  // namespace

TAssetManagerBase::~TAssetManagerBase() {}

TAssetManager::TAssetManager() {
  if (!gAssetMapMutex) gAssetMapMutex = &RegistryMutex();
  sInstance = this;
}

// Kept and held assets go first, so that ReleaseAssets meets only those that someone outside the
// manager still owns. An older manager's end leaves a newer instance in place.
TAssetManager::~TAssetManager() {
  ReleaseKept();
  EndFrame();
  ReleaseAssets();
  if (sInstance == this) sInstance = nullptr;
}

TAssetManager* TAssetManager::GetInstance() { return sInstance; }

// Runs Process on the calling thread whatever the flag says, so the state is settled to loaded or
// failed on return.
void TAssetManager::QueueToLoad(boost::shared_ptr<TAsset> asset, bool) {
  if (!asset) return;
  asset->SetLoadState(asset->Process() ? TAsset::kLoaded : TAsset::kFailed);
}

// "img/a.png?x" is entered as itself, as "img/a.png" and as "img/a"; a later asset takes over
// names already in use. A base that ends in "]" gets no name without extension.
void TAssetManager::AddAsset(const str& name, boost::shared_ptr<TAsset> asset, bool alsoShortNames) {
  TRegistryLock lock;
  mRegistry[name] = asset;
  if (!alsoShortNames) return;
  const std::string text = name.get_utf8();
  const std::string base = text.substr(0, text.find('?'));
  mRegistry[str(base.c_str())] = asset;
  if (!base.empty() && base.back() == ']') return;
  const size_t dot = base.rfind('.');
  mRegistry[str(base.substr(0, dot).c_str())] = asset;
}

boost::shared_ptr<TAsset> TAssetManager::GetAsset(const str& name) {
  TRegistryLock lock;
  const auto found = mRegistry.find(name);
  return found == mRegistry.end() ? boost::shared_ptr<TAsset>() : found->second.lock();
}

void TAssetManager::RemoveAsset(const str& name) {
  TRegistryLock lock;
  mRegistry.erase(name);
}

size_t TAssetManager::GetRegistrySize() {
  TRegistryLock lock;
  return mRegistry.size();
}

void TAssetManager::SetHoldUntilFrameEnd(bool on) {
  // Declared before the lock, so it is destroyed after it: locals go in reverse order, and asset
  // destructors then run with the mutex free.
  std::vector<boost::shared_ptr<TAsset>> dropped;
  TRegistryLock lock;
  mHoldUntilFrameEnd = on;
  if (!on) dropped.swap(mFrameHolds);
}

void TAssetManager::Hold(const boost::shared_ptr<TAsset>& asset) {
  TRegistryLock lock;
  if (!mHoldUntilFrameEnd || !asset) return;
  // A frame takes up few distinct assets; most are asked for again by name.
  for (const boost::shared_ptr<TAsset>& held : mFrameHolds) {
    if (held == asset) return;
  }
  mFrameHolds.push_back(asset);
}

void TAssetManager::EndFrame() {
  // Destroyed outside the lock: a texture's destructor may unregister itself.
  std::vector<boost::shared_ptr<TAsset>> dropped;
  TRegistryLock lock;
  dropped.swap(mFrameHolds);
  // After UnpinKeptAfterNextFrame sets 2, the first frame end leaves 1 and the second reaches 0
  // and unpins.
  if (mUnpinCountdown > 0 && --mUnpinCountdown == 0) Unpin(&dropped);
}

size_t TAssetManager::GetHeldCount() {
  TRegistryLock lock;
  return mFrameHolds.size();
}

void TAssetManager::Keep(const boost::shared_ptr<TAsset>& asset, size_t bytes) {
  // Destroyed outside the lock, as in EndFrame.
  std::vector<boost::shared_ptr<TAsset>> dropped;
  TRegistryLock lock;
  if (!asset) return;
  const auto found = mKeptIndex.find(asset.get());
  if (found != mKeptIndex.end()) {
    // Moving a node within the list keeps its iterator valid, so the index needs no update; the
    // size given first stands.
    mKept.splice(mKept.begin(), mKept, found->second);
    return;
  }
  mKept.push_front(TKept{asset, bytes, false});
  mKeptIndex[asset.get()] = mKept.begin();
  mKeptBytes += bytes;
  DropOverBudget(&dropped);
}

// Expects the caller to hold the lock. With a budget of 100, a newest entry of 60 in use, an idle
// one of 50 and a pinned one of 30, extra is 110; walking from the oldest end skips the pinned
// entry and drops the idle one, leaving 60. A newest entry larger than the whole budget is dropped
// as well, unless pinned.
void TAssetManager::DropOverBudget(std::vector<boost::shared_ptr<TAsset>>* dropped) {
  // What keeping costs is the storage of the pictures nobody else holds;
  // the newest counts as let go already, since its user usually does soon.
  auto keptOnly = [this](const TKept& kept) {
    return !kept.pinned && (&kept == &mKept.front() || kept.asset.use_count() == 1);
  };
  size_t extra = 0;
  for (const TKept& kept : mKept) {
    if (keptOnly(kept)) extra += kept.bytes;
  }
  for (auto it = mKept.end(); extra > mKeepBudget && it != mKept.begin();) {
    --it;
    if (!keptOnly(*it)) continue;
    extra -= it->bytes;
    mKeptBytes -= it->bytes;
    dropped->push_back(it->asset);
    mKeptIndex.erase(it->asset.get());
    it = mKept.erase(it);
  }
}

// Makes room for a picture still to be kept: with a budget of 100, 80 idle and 30 to come, 110 is
// over, so one match is dropped. It takes the oldest entry that is unpinned, unused elsewhere and
// accepted by matches, which runs under the lock. False means that nothing had to go or nothing
// qualified.
bool TAssetManager::DropKept(size_t bytes, const std::function<bool(const TAsset&)>& matches) {
  // Destroyed outside the lock, as in EndFrame.
  boost::shared_ptr<TAsset> dropped;
  TRegistryLock lock;
  // Counted as DropOverBudget counts once the new picture is kept.
  size_t extra = bytes;
  for (const TKept& kept : mKept) {
    if (!kept.pinned && (&kept == &mKept.front() || kept.asset.use_count() == 1)) extra += kept.bytes;
  }
  if (extra <= mKeepBudget) return false;
  for (auto it = mKept.end(); it != mKept.begin();) {
    --it;
    if (it->pinned || it->asset.use_count() != 1 || !matches(*it->asset)) continue;
    dropped = it->asset;
    mKeptBytes -= it->bytes;
    mKeptIndex.erase(it->asset.get());
    mKept.erase(it);
    return true;
  }
  return false;
}

// Pinned entries neither count toward the budget nor get dropped by it. A pending countdown is
// cancelled, or it would undo these pins a frame or two later.
void TAssetManager::PinKeptInUse() {
  TRegistryLock lock;
  mUnpinCountdown = 0;
  for (TKept& kept : mKept) {
    // Held by a user beyond the kept list's own hold.
    if (kept.asset.use_count() > 1) kept.pinned = true;
  }
}

void TAssetManager::UnpinKept() {
  // Destroyed outside the lock, as in EndFrame.
  std::vector<boost::shared_ptr<TAsset>> dropped;
  TRegistryLock lock;
  Unpin(&dropped);
}

// Unpinned entries count again, so the budget has to be applied at once. The caller holds the
// lock.
void TAssetManager::Unpin(std::vector<boost::shared_ptr<TAsset>>* dropped) {
  mUnpinCountdown = 0;
  for (TKept& kept : mKept) kept.pinned = false;
  DropOverBudget(dropped);
}

void TAssetManager::UnpinKeptAfterNextFrame() {
  TRegistryLock lock;
  // The frame under way may have drawn before the new screen was built.
  mUnpinCountdown = 2;
}

size_t TAssetManager::GetPinnedCount() {
  TRegistryLock lock;
  return size_t(std::count_if(mKept.begin(), mKept.end(), [](const TKept& kept) { return kept.pinned; }));
}

void TAssetManager::ReleaseKept() {
  std::list<TKept> dropped;
  TRegistryLock lock;
  dropped.swap(mKept);
  mUnpinCountdown = 0;
  mKeptIndex.clear();
  mKeptBytes = 0;
}

size_t TAssetManager::GetKeptBytes() {
  TRegistryLock lock;
  return mKeptBytes;
}

void TAssetManager::SetKeepBudget(size_t bytes) {
  std::vector<boost::shared_ptr<TAsset>> dropped;
  TRegistryLock lock;
  mKeepBudget = bytes;
  DropOverBudget(&dropped);
}

void TAssetManager::ReleaseAssets() {
  TRegistryLock lock;
  for (auto it = mRegistry.begin(); it != mRegistry.end();) {
    if (boost::shared_ptr<TAsset> asset = it->second.lock()) {
      asset->Release();
      ++it;
    } else {
      it = mRegistry.erase(it);
    }
  }
}

void TAssetManager::RestoreAssets() {
  std::map<str, boost::weak_ptr<TAsset>> copy;
  {
    // Only the copy is made under the lock, so Restore may itself use the registry without
    // upsetting the loop.
    TRegistryLock lock;
    copy = mRegistry;
  }
  for (const auto& entry : copy) {
    if (boost::shared_ptr<TAsset> asset = entry.second.lock()) asset->Restore();
  }
}

str TAssetManager::FindValidExtension(const str& name) {
  if (TFile::Exists(name)) return name;
  for (const char* extension : kStandardExtensions) {
    const str candidate = name + extension;
    if (TFile::Exists(candidate)) return candidate;
  }
  return str();
}

void TAssetManager::RegisterKind(const str& extension, TKindGetter getter) { Kinds()[extension] = getter; }

void TAssetManager::UnregisterKind(const str& extension) { Kinds().erase(extension); }

// For "car<door>?x" the parts are "car", "<door>" and "?x". If "car.p3d" is found, the getter
// receives "car.p3d?x", the container is registered as "car?x" and "car", and the member is
// returned.
boost::shared_ptr<TAsset> TAssetManager::LoadAsset(const str& name, bool loadNow, bool quiet) {
  if (boost::shared_ptr<TAsset> found = GetAsset(name)) {
    if (loadNow && found->GetLoadState() == TAsset::kNotLoaded) found->InternalLoadNow();
    return found;
  }
  std::string rest = name.get_utf8();
  std::string options;
  const size_t question = rest.find('?');
  if (question != std::string::npos) {
    options = rest.substr(question);
    rest.resize(question);
  }
  std::string memberPart;
  const size_t member = rest.find('<');
  if (member != std::string::npos) {
    memberPart = rest.substr(member);
    rest.resize(member);
  }

  const str file = FindValidExtension(str(rest.c_str()));
  if (file.empty()) {
    if (!quiet) {
      zvWriteDbg(str::getFormatted(
          "TAssetManager::LoadAsset: Failed to find assetName %s with any standard extension "
          "(jpg/jp2/png/anm/ani/xml/ogg/mod/p3d/dae)",
          name));
    }
    return boost::shared_ptr<TAsset>();
  }
  const std::string fileText = file.get_utf8();
  const size_t dot = fileText.rfind('.');
  const str extension(dot == std::string::npos ? "" : fileText.substr(dot + 1).c_str());
  const auto kind = Kinds().find(extension);
  if (kind == Kinds().end() || !kind->second) return boost::shared_ptr<TAsset>();

  boost::shared_ptr<TAsset> asset = kind->second(file + str(options.c_str()), loadNow);
  if (!asset) return asset;
  if (loadNow && asset->GetLoadState() == TAsset::kNotLoaded) asset->InternalLoadNow();
  if (memberPart.empty()) {
    AddAsset(name, asset, true);
    return asset;
  }
  // The name with a member part names the member, not its container: the
  // container goes under the name without it, so that asking again reaches
  // the member again.
  AddAsset(str((rest + options).c_str()), asset, true);
  // Only a container file has members; any other kind is refused rather
  // than taken for one.
  if (!asset->IsContainer()) {
    zvWriteWarning(str::getFormatted("TAssetManager::LoadAsset: %s is not a container file; member %s refused",
                                     file, str(memberPart.c_str())));
    return boost::shared_ptr<TAsset>();
  }
  return asset->GetMemberAsset(str(memberPart.c_str()));
}

TAssetMap::~TAssetMap() {}

// The map owns what it holds, unlike the registry, so an entry keeps its asset alive until it is
// replaced or the map is cleared.
void TAssetMap::Add(const str& name, boost::shared_ptr<TAsset> asset) {
  if (asset) mAssets[name] = asset;
}

bool TAssetMap::AddByName(const str& name, bool loadNow) {
  TAssetManager* manager = TAssetManager::GetInstance();
  boost::shared_ptr<TAsset> asset = manager ? manager->LoadAsset(name, loadNow, false) : boost::shared_ptr<TAsset>();
  if (!asset) return false;
  mAssets[name] = asset;
  return true;
}

boost::shared_ptr<TAsset> TAssetMap::Get(const str& name) const {
  const auto found = mAssets.find(name);
  return found == mAssets.end() ? boost::shared_ptr<TAsset>() : found->second;
}

void TAssetMap::Release() { mAssets.clear(); }

}  // namespace QL51
