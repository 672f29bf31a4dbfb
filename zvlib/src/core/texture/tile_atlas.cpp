/*
 * Loads a folder's atlas: the coordinate table first, then the page textures it names, then a tile
 * for each entry, after which the table is dropped. A loaded atlas and its tiles own each other,
 * so they stay until FreeAtlas clears the tile list. A process-wide list of weak references lets
 * FreeLoadedAtlases, or the end of the process, do that for the atlases loaded so far.
 */
#include "zv/tile_atlas.h"

#include <string>
#include <vector>

#include <boost/weak_ptr.hpp>

#include "core/texture/atlas_coords.h"
#include "zv/asset_manager.h"
#include "zv/file.h"
#include "zv/surface_texture.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TTileAtlas, TAsset, ZV_OWN_CLASS_ID(TTileAtlas))

namespace {

// The atlases loaded so far; at process exit each lets its tiles go, which
// ends the atlas and its pages too.
class TLoadedAtlases {
 public:
  ~TLoadedAtlases() { FreeAll(); }
  void Add(const boost::shared_ptr<TTileAtlas>& atlas) { mAtlases.push_back(atlas); }
  void FreeAll() {
    std::vector<boost::weak_ptr<TTileAtlas>> atlases;
    // The list is swapped out first, so it is already empty when the first atlas goes. The locked
    // reference below keeps an atlas alive while FreeAtlas clears the tiles that may be its last
    // owners.
    atlases.swap(mAtlases);
    for (const boost::weak_ptr<TTileAtlas>& weak : atlases) {
      if (boost::shared_ptr<TTileAtlas> atlas = weak.lock()) atlas->FreeAtlas();
    }
  }

 private:
  std::vector<boost::weak_ptr<TTileAtlas>> mAtlases;
};

TLoadedAtlases& LoadedAtlases() {
  static TLoadedAtlases atlases;
  return atlases;
}

}  // namespace

void TTileAtlas::FreeLoadedAtlases() { LoadedAtlases().FreeAll(); }

TTileAtlas::~TTileAtlas() {}

boost::shared_ptr<TTileAtlas> TTileAtlas::InternalGet(const str& name) {
  TAssetManager* manager = TAssetManager::GetInstance();
  const boost::shared_ptr<TAsset> asset = manager ? manager->GetAsset(name) : boost::shared_ptr<TAsset>();
  return asset ? asset->GetSharedCast<TTileAtlas>() : boost::shared_ptr<TTileAtlas>();
}

boost::shared_ptr<TTileAtlas> TTileAtlas::InternalNew(const str& name, bool unregistered) {
  boost::shared_ptr<TTileAtlas> atlas(new TTileAtlas());
  if (!unregistered) {
    if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(name, atlas, false);
  }
  return atlas;
}

boost::shared_ptr<TTileAtlas> TTileAtlas::Get(const str& folder, bool) {
  if (boost::shared_ptr<TTileAtlas> registered = InternalGet(folder)) return registered;
  boost::shared_ptr<TTileAtlas> atlas = InternalNew(folder, false);
  atlas->mFolder = folder;
  if (!atlas->LoadAtlas()) return boost::shared_ptr<TTileAtlas>();
  atlas->SetLoadState(kLoaded);
  LoadedAtlases().Add(atlas);
  return atlas;
}

boost::shared_ptr<TTexture> TTileAtlas::GetTextureRef(const str&) { return boost::shared_ptr<TTexture>(); }

boost::shared_ptr<TTexture> TTileAtlas::GetPage(int index) const {
  if (index < 0 || index >= int(mPages.size())) return boost::shared_ptr<TTexture>();
  return mPages[size_t(index)];
}

bool TTileAtlas::LoadCoords() {
  const str path = mFolder + "/coords.tal";
  if (!TFile::Exists(path)) return false;
  mCoords.reset(new AtlasCoords());
  if (readCoords(mCoords.get(), path.get_utf8())) return true;
  mCoords.reset();
  return false;
}

// All or nothing: one page that cannot be had drops those already loaded. Pages come before tiles
// because SetAtlas divides by their sizes.
bool TTileAtlas::LoadPages() {
  mPages.assign(size_t(mCoords->P), boost::shared_ptr<TTexture>());
  for (int p = 0; p < mCoords->P; ++p) {
    mPages[size_t(p)] = TSurfaceTexture::Get(mFolder + "/" + str(mCoords->pageNames[size_t(p)].c_str()), true);
    if (!mPages[size_t(p)]) {
      FreePages();
      return false;
    }
  }
  return true;
}

void TTileAtlas::CreateTextures() {
  for (int e = 0; e < mCoords->E; ++e) {
    const std::string entry = mCoords->names[size_t(e)];
    // The tile's name ends at the first space or dot: "oak.png" and "oak 2" both give "oak".
    // Create returns a tile already registered under the name, so of two such entries the later
    // one's pieces stay.
    const std::string name = entry.substr(0, entry.find_first_of(" ."));
    boost::shared_ptr<TTileTexture> tile = TTileTexture::Create(str(name.c_str()), false);
    if (!tile) continue;
    tile->SetAtlas(GetRef(), mCoords.get(), e);
    mTiles.push_back(tile);
  }
}

bool TTileAtlas::LoadAtlas() {
  if (!LoadCoords()) return false;
  const bool pages = LoadPages();
  if (pages) CreateTextures();
  // Reached after failed pages too. SetAtlas has copied the numbers it needs, so no tile refers to
  // the table afterwards.
  FreeCoords();
  return pages;
}

void TTileAtlas::FreeCoords() { mCoords.reset(); }
void TTileAtlas::FreePages() { mPages.clear(); }

void TTileAtlas::FreeAtlas() {
  mTiles.clear();
  FreePages();
  FreeCoords();
}

}  // namespace QL51
