// Loads a group of assets named by a small Lua preload list
// (folder masks with inclusions, exclusions and per-folder options) and
// keeps them loaded while it exists; reports the fraction loaded, weighted
// by file size.
#pragma once

#include <set>

#include "zv/str.h"

struct lua_State;

namespace QL51 {

class TAssetLoader;
class TAssetLoaderData;

// Publishes a preload list's functions bound to the loader: _AddFiles,
// SetFlags, Start, GetNextFile (and _RefuseAtlas for AsAtlas).
void RegisterAssetLoaderLua(lua_State* L, TAssetLoader* loader);

class TAssetLoader {
 public:
  TAssetLoader();
  virtual ~TAssetLoader();
  TAssetLoader(const TAssetLoader&) = delete;
  TAssetLoader& operator=(const TAssetLoader&) = delete;

  // Runs the preload list in a scratch Lua state, then Load() of the
  // global table `tableName` when it is not empty. False when the file is
  // missing or fails, or the table is missing or fails to load.
  bool LoadSpec(const str& specFile, const str& tableName);
  // Loads everything pending through the asset manager.
  void StartLoading();
  // The fraction of the loaded bytes whose assets are processed; 1 when
  // nothing was loaded.
  float AmountLoaded();
  // Adds (or with `exclude` removes) the files the mask names; always 0.
  unsigned AddFiles(const str& mask, bool exclude, bool recurse);
  // Options appended to the names of files under the prefix.
  void SetFlags(const str& prefix, const str& flags);
  // The file after `previous` among those under the mask; empty at the end.
  virtual str GetNextFile(const str& mask, const str& previous, bool recurse);
  // The size of the file, 0 when it cannot be opened.
  static int GetSize(const str& name);

  const std::set<str>& GetPending() const;
  const std::set<str>& GetLoaded() const;

 private:
  str AppendFlags(const str& name) const;

  TAssetLoaderData* mData;
};

}  // namespace QL51
