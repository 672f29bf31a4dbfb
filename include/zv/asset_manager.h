// The process-wide registry of assets by name (weak references, guarded by
// one mutex) and the one entry point that loads an asset by name, choosing
// its kind from the file extension. TAssetMap keeps a group of assets alive.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "zv/asset.h"
#include "zv/str.h"

namespace QL51 {

class TMutex;

class TAssetManagerBase {
 public:
  virtual void RestoreAssets() = 0;
  virtual void ReleaseAssets() = 0;
  virtual void QueueToLoad(boost::shared_ptr<TAsset> asset, bool now) = 0;
  virtual void BackgroundRelease(boost::shared_ptr<TAsset> asset) = 0;
  virtual ~TAssetManagerBase();
};

class TAssetManager : public TAssetManagerBase {
 public:
  // How one kind makes (or finds) its asset for a load name; `now` asks it to
  // load at once.
  typedef std::function<boost::shared_ptr<TAsset>(const str& loadName, bool now)> TKindGetter;

  TAssetManager();
  ~TAssetManager() override;
  TAssetManager(const TAssetManager&) = delete;
  TAssetManager& operator=(const TAssetManager&) = delete;

  // The manager held by the platform object; null while there is none.
  static TAssetManager* GetInstance();

  void RestoreAssets() override;
  void ReleaseAssets() override;
  // Processes the asset at once and sets its load state from the result.
  void QueueToLoad(boost::shared_ptr<TAsset> asset, bool now) override;
  void BackgroundRelease(boost::shared_ptr<TAsset>) override {}
  // Loading is synchronous: nothing waits here.
  void Idle() {}

  // Registers the asset under `name`; with `alsoShortNames` also under the
  // name without options and, unless that ends in "]", without extension.
  void AddAsset(const str& name, boost::shared_ptr<TAsset> asset, bool alsoShortNames);
  boost::shared_ptr<TAsset> GetAsset(const str& name);
  void RemoveAsset(const str& name);

  // The registered asset, else the file of the name (trying the standard
  // extensions when it has none) made by the kind of its extension.
  boost::shared_ptr<TAsset> LoadAsset(const str& name, bool loadNow, bool quiet);
  // The name itself when it exists as a file, else the name with the first
  // standard extension that does; empty when none does.
  static str FindValidExtension(const str& name);

  // Images, animated textures, compiled scripts and tile atlases are known
  // from the start; a kind that needs a service to exist (sounds, while a
  // sound manager lives) registers its getter here by extension. An
  // extension with no getter loads nothing.
  static void RegisterKind(const str& extension, TKindGetter getter);
  static void UnregisterKind(const str& extension);

  size_t GetRegistrySize();

  // The registry keeps no asset alive, so a picture one window lets go of
  // and another takes up while a dialog is built would be read and uploaded
  // twice. While holding is on (the window manager turns it on once it runs
  // frames), every asset handed out through Hold stays alive until EndFrame.
  void SetHoldUntilFrameEnd(bool on);
  void Hold(const boost::shared_ptr<TAsset>& asset);
  // Lets go of what the frame held; the assets nobody else holds go.
  void EndFrame();
  size_t GetHeldCount();

  // Pictures read from files stay alive after their last user lets go, so
  // that a screen opened again finds them uploaded: as long as the storage
  // of those that nobody else holds stays within a budget of bytes that the
  // game sets (none by default). Past it, the least recently asked for of
  // them go first; a memory warning lets all of them go.
  void Keep(const boost::shared_ptr<TAsset>& asset, size_t bytes);
  void ReleaseKept();
  // The storage of every kept picture, held elsewhere or not.
  size_t GetKeptBytes();
  void SetKeepBudget(size_t bytes);
  // When a new picture of `bytes` would take the storage of the kept
  // pictures nobody else holds past the budget, lets go of the least
  // recently asked for of them that `matches` rather than of all: the new
  // picture then takes over its storage instead of the process growing for
  // one while a kept picture waits to be dropped. False when the budget
  // holds the new picture or none matches.
  bool DropKept(size_t bytes, const std::function<bool(const TAsset&)>& matches);
  // For a screen about to go whose pictures the next screen made of the same
  // data reads again (a level's floor, built anew for the next level of its
  // studio): every kept picture a user holds now stays kept after its users
  // let go, outside the budget, so that the screens between push none of them
  // out. UnpinKept (or ReleaseKept, on a memory warning) ends it; what nobody
  // else holds then counts against the budget again.
  void PinKeptInUse();
  void UnpinKept();
  // UnpinKept once the next whole frame has ended: a screen built now takes
  // up its pictures only as it first draws them.
  void UnpinKeptAfterNextFrame();
  size_t GetPinnedCount();

 private:
  struct TKept {
    boost::shared_ptr<TAsset> asset;
    size_t bytes;
    // Outside the budget until unpinned (see PinKeptInUse).
    bool pinned;
  };
  // Under the lock; the caller destroys what was dropped after it.
  void DropOverBudget(std::vector<boost::shared_ptr<TAsset>>* dropped);
  // Ends every pin, as DropOverBudget.
  void Unpin(std::vector<boost::shared_ptr<TAsset>>* dropped);

  std::map<str, boost::weak_ptr<TAsset>> mRegistry;
  bool mHoldUntilFrameEnd = false;
  std::vector<boost::shared_ptr<TAsset>> mFrameHolds;
  // Most recently asked for first.
  std::list<TKept> mKept;
  std::map<const TAsset*, std::list<TKept>::iterator> mKeptIndex;
  size_t mKeptBytes = 0;
  size_t mKeepBudget = 0;
  // Frame ends left before the pins go (UnpinKeptAfterNextFrame); 0 for none.
  int mUnpinCountdown = 0;
};

// The registry's mutex, made by the first manager and kept to process exit.
extern TMutex* gAssetMapMutex;

class TAssetMap {
 public:
  TAssetMap() : mValue(0) {}
  virtual ~TAssetMap();

  // Keeps the asset alive under the name (replacing an earlier one).
  void Add(const str& name, boost::shared_ptr<TAsset> asset);
  // Loads the named asset through the manager and keeps it; false when it
  // cannot be had.
  bool AddByName(const str& name, bool loadNow);
  boost::shared_ptr<TAsset> Get(const str& name) const;
  // Drops every reference at once.
  void Release();
  size_t Size() const { return mAssets.size(); }
  // A number the holder may keep with the group (a level number, say).
  int GetValue() const { return mValue; }
  void SetValue(int value) { mValue = value; }

 private:
  std::map<str, boost::shared_ptr<TAsset>> mAssets;
  int mValue;
};

}  // namespace QL51
