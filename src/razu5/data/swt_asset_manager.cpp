/*
 * Resolves short asset names to paths and fetches the assets from the engine. loadXml fills
 * mEntries; the assign calls copy one section of it into the game or level look-up, and each fetch
 * by name goes through findPath and then settle, which loads the asset and reports a failure.
 * Loading or reading ahead a whole level works on mEntries directly and needs no assigned names.
 * loadAssetForGame clears both look-ups, so names have to be assigned after it.
 */
#include "razu5/data/swt_asset_manager.h"

#include "razu5/sound/swt_sound_manager.h"
#include "zv/animated_texture.h"
#include "zv/diagnostic.h"
#include "zv/picture_read_ahead.h"
#include "zv/sound.h"
#include "zv/texture.h"

swtAssetManager::swtAssetManager() {
  mGameAssets.SetValue(1);
  mLevelAssets.SetValue(1);
  clearAssetMap();
}

swtAssetManager::~swtAssetManager() { clearAssetMap(); }

// Tells whether the catalogue holds an entry for the section, not whether its names are assigned
// or its pictures loaded.
bool swtAssetManager::isLevelLoaded(const swtString& game, const swtString& level) const {
  for (const dtAsset& entry : mEntries) {
    if (entry.game == game && entry.level == level) return true;
  }
  return false;
}

// Adds to the look-up without clearing it, so a repeated name takes the path of the last matching
// entry. mKinds is shared by game and level: the latest assignment decides a name's kind.
void swtAssetManager::assign(const swtString& game, const swtString& level, std::map<swtString, swtString>* lookUp) {
  for (const dtAsset& entry : mEntries) {
    if (entry.game != game || entry.level != level) continue;
    (*lookUp)[entry.name] = entry.path;
    mKinds[entry.name] = entry.type;
  }
}

// True even when no entry matches the game.
bool swtAssetManager::assignAssetForGame(const swtString& game) {
  assign(game, swtString(), &mGameLookUp);
  return true;
}

bool swtAssetManager::assignAssetForLevel(const swtString& game, const swtString& level) {
  assign(game, level, &mLevelLookUp);
  return true;
}

bool swtAssetManager::loadAssetForGame(const swtString&, bool) {
  clearAssetMap();
  return true;
}

bool swtAssetManager::loadAssetForLevel(const swtString& game, const swtString& level, bool) {
  mLevelAssets.Release();
  // The section's pictures are read and uploaded now, behind the loading
  // screen, and stay loaded while the level plays, so that its first frame
  // finds them; sounds still load when first played.
  for (const dtAsset& entry : mEntries) {
    // The group was emptied above, so a path found in it was loaded earlier in this same loop
    // under another entry.
    if (entry.game != game || entry.level != level || mLevelAssets.Get(entry.path)) continue;
    boost::shared_ptr<QL51::TAsset> asset;
    if (entry.type == IMAGE) {
      asset = QL51::TTexture::Get(entry.path);
    } else if (entry.type == ANIMATION) {
      asset = QL51::TAnimatedTexture::Get(entry.path, false);
    } else {
      continue;
    }
    settle(asset.get(), entry.name, entry.path);
    // Only loaded assets are held; a failed one has been reported by settle and is left out of the
    // group.
    if (asset && asset->GetLoadState() == QL51::TAsset::kLoaded) mLevelAssets.Add(entry.path, asset);
  }
  return true;
}

// Animations are skipped here, although loadAssetForLevel loads them too.
int swtAssetManager::readAheadLevel(const swtString& game, const swtString& level) {
  int asked = 0;
  for (const dtAsset& entry : mEntries) {
    if (entry.game != game || entry.level != level || entry.type != IMAGE) continue;
    if (QL51::TPictureReadAhead::Start(entry.path)) ++asked;
  }
  return asked;
}

// mEntries and mReported are kept: sections can be assigned again without reading the files, and a
// name already warned about stays silent.
void swtAssetManager::clearAssetMap() {
  mGameAssets.Release();
  mLevelAssets.Release();
  mGameLookUp.clear();
  mLevelLookUp.clear();
  mKinds.clear();
}

bool swtAssetManager::exists(const swtString& name) const {
  return mGameLookUp.count(name) != 0 || mLevelLookUp.count(name) != 0;
}

// emplace leaves a kind that is already recorded untouched. The record made for an unknown name
// does not affect exists, which asks the path look-ups.
swtAssetManager::eTypeAsset swtAssetManager::getAssetType(const swtString& name) {
  // An unknown name is recorded as an image, as a map look-up by key does.
  return mKinds.emplace(name, IMAGE).first->second;
}

// The level is asked first, so its entry hides a game-wide one of the same name. On false, path is
// left as it was.
bool swtAssetManager::findPath(const swtString& name, swtString* path) const {
  auto found = mLevelLookUp.find(name);
  if (found == mLevelLookUp.end()) {
    found = mGameLookUp.find(name);
    if (found == mGameLookUp.end()) return false;
  }
  *path = found->second;
  return true;
}

void swtAssetManager::settle(QL51::TAsset* asset, const swtString& name, const swtString& path) {
  // Loading comes before the check below, so that a failure of this very load is seen.
  if (asset && asset->GetLoadState() == QL51::TAsset::kNotLoaded) asset->InternalLoadNow();
  if (asset && asset->GetLoadState() != QL51::TAsset::kFailed) return;
  // insert reports false for a name already in the set, which limits the warning to one per name.
  if (!mReported.insert(name).second) return;
  QL51::zvWriteWarning(swtString::getFormatted("swtAssetManager: asset %s (%s) cannot be loaded", name, path));
}

// A texture that failed to load is still returned if the engine gave one, so a non-empty result
// does not prove that the picture is there.
boost::shared_ptr<QL51::TTexture> swtAssetManager::getTexture(const swtString& name) {
  swtString path;
  if (!findPath(name, &path)) return boost::shared_ptr<QL51::TTexture>();
  boost::shared_ptr<QL51::TTexture> texture = QL51::TTexture::Get(path);
  settle(texture.get(), name, path);
  return texture;
}

bool swtAssetManager::readAhead(const swtString& name) {
  swtString path;
  return findPath(name, &path) && QL51::TPictureReadAhead::Start(path);
}

void swtAssetManager::dropReadAhead(const swtString& name) {
  swtString path;
  if (findPath(name, &path)) QL51::TPictureReadAhead::Drop(path);
}

boost::shared_ptr<QL51::TAnimatedTexture> swtAssetManager::getAnimatedTexture(const swtString& name) {
  swtString path;
  if (!findPath(name, &path)) return boost::shared_ptr<QL51::TAnimatedTexture>();
  boost::shared_ptr<QL51::TAnimatedTexture> animation = QL51::TAnimatedTexture::Get(path, false);
  settle(animation.get(), name, path);
  return animation;
}

// The path still carries its "?group=" option here.
boost::shared_ptr<QL51::TSound> swtAssetManager::getSound(const swtString& name) {
  swtString path;
  if (!findPath(name, &path)) return boost::shared_ptr<QL51::TSound>();
  boost::shared_ptr<QL51::TSound> sound = QL51::TSound::Get(path, false);
  settle(sound.get(), name, path);
  return sound;
}
