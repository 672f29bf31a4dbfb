#pragma once
// The framework's catalogue of named assets. Game code names images,
// animations, sounds and music by short names; the catalogue maps each name
// to a file path and a kind, read from catalogue XML files ("assets.xml" and
// one per location) in game-wide sections and per-level sections. The
// assigned level's names are found before the game's. Assets are loaded when
// first fetched, through the engine's texture, animated-texture and sound
// registries; the catalogue keeps alive only the level section's pictures,
// loaded ahead by loadAssetForLevel.

#include <boost/shared_ptr.hpp>
#include <map>
#include <set>
#include <vector>

#include "razu5/application/swt_string.h"
#include "zv/asset_manager.h"

namespace QL51 {
class TAnimatedTexture;
class TSound;
class TTexture;
}  // namespace QL51

class swtAssetManager {
 public:
  enum eTypeAsset { IMAGE = 0, ANIMATION = 1, SOUND = 2, MUSIC = 3 };

  struct dtAsset {
    eTypeAsset type;
    swtString game;
    // Empty for a game-wide entry.
    swtString level;
    swtString name;
    // Sounds and music carry their sound group as a "?group=" option.
    swtString path;
  };

  swtAssetManager();
  virtual ~swtAssetManager();
  swtAssetManager(const swtAssetManager&) = delete;
  swtAssetManager& operator=(const swtAssetManager&) = delete;

  // Appends the entries of a catalogue file. False when it cannot be read or
  // parsed or holds no element. With pathRelative, entry paths are taken
  // from the catalogue's folder.
  bool loadXml(const swtString& path, bool pathRelative);
  bool isLevelLoaded(const swtString& game, const swtString& level) const;
  // Make the section's names known (a later entry of a name wins). Names of
  // levels assigned earlier stay until clearAssetMap.
  bool assignAssetForGame(const swtString& game);
  bool assignAssetForLevel(const swtString& game, const swtString& level);
  // Forget every assigned name; nothing is loaded ahead of use.
  bool loadAssetForGame(const swtString& game, bool flag);
  // Releases the level's asset group, then loads the section's pictures and
  // animations into it, kept until the next level's section or
  // clearAssetMap; the names stay known.
  bool loadAssetForLevel(const swtString& game, const swtString& level, bool flag);
  // Starts decoding the section's pictures on a helper thread, for a
  // loadAssetForLevel to come (QL51::TPictureReadAhead); how many are read
  // ahead.
  int readAheadLevel(const swtString& game, const swtString& level);
  void clearAssetMap();

  bool exists(const swtString& name) const;
  // The file the picture, animation or sound of a name is read from: the
  // assigned level's path, else the game's; false when neither has the
  // name.
  bool findPath(const swtString& name, swtString* path) const;
  // IMAGE for a name the catalogue does not have (and it is recorded so).
  eTypeAsset getAssetType(const swtString& name);
  // Empty for a name neither assigned section has, without touching the
  // engine; otherwise the engine's asset of the catalogued path, loaded now.
  boost::shared_ptr<QL51::TTexture> getTexture(const swtString& name);
  // Starts decoding the picture of a name the catalogue has on a helper
  // thread, for a screen about to show it (QL51::TPictureReadAhead); the
  // getTexture that follows takes it decoded. False for a name neither
  // assigned section has, or a picture that is not read ahead.
  bool readAhead(const swtString& name);
  // Lets go of that picture if it was read ahead and nobody took it: the
  // screen that asked will not show it.
  void dropReadAhead(const swtString& name);
  boost::shared_ptr<QL51::TAnimatedTexture> getAnimatedTexture(const swtString& name);
  boost::shared_ptr<QL51::TSound> getSound(const swtString& name);
  // -1: assets load on first use or in loadAssetForLevel, never in the
  // background.
  float getAmountLoaded() const { return -1.0f; }

  const std::vector<dtAsset>& getEntries() const { return mEntries; }

 private:
  void assign(const swtString& game, const swtString& level, std::map<swtString, swtString>* lookUp);
  // Loads the asset now when it was not yet; one warning per catalogued
  // name whose asset cannot be had.
  void settle(QL51::TAsset* asset, const swtString& name, const swtString& path);

  QL51::TAssetMap mGameAssets;
  QL51::TAssetMap mLevelAssets;
  std::vector<dtAsset> mEntries;
  std::map<swtString, swtString> mGameLookUp;
  std::map<swtString, swtString> mLevelLookUp;
  std::map<swtString, eTypeAsset> mKinds;
  std::set<swtString> mReported;
};
