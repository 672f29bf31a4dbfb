/*
 * Turns a Lua preload list into a set of loaded assets and reports how far their loading has come.
 * LoadSpec runs the list in a scratch Lua state, where its entries reach AddFiles and gather file
 * names in the pending set. StartLoading then asks the asset manager for each pending name and
 * records the asset it gets with its file size, and AmountLoaded weighs the finished assets by
 * those sizes. SetFlags must precede the AddFiles calls it is meant to affect, since options are
 * attached as names are gathered.
 */
#include "zv/asset_loader.h"

#include <lua.hpp>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/assets/name_ending.h"
#include "core/script/lua_loader.h"
#include "zv/asset_manager.h"
#include "zv/debug.h"
#include "zv/file.h"
#include "zv/lua_support.h"
#include "zv/platform.h"
#include "zv/script.h"

namespace QL51 {

extern const char* const kAssetLoaderSupportChunk;

class TAssetLoaderData {
 public:
  std::map<str, str> mFlags;
  std::set<str> mPending;
  std::set<str> mLoaded;
  // Shared pointers, because the manager's registry holds only weak ones: this list keeps
  // preloaded assets alive as long as the loader.
  std::vector<boost::shared_ptr<TAsset>> mAssets;
  std::map<boost::shared_ptr<TAsset>, int> mSizes;
  int mTotalSize = 0;
};

namespace {

// An empty prefix matches any text; a text shorter than the prefix fails at its terminating zero.
bool StartsWith(const str& text, const str& prefix) {
  return std::strncmp(text.get_utf8(), prefix.get_utf8(), static_cast<size_t>(prefix.bytes())) == 0;
}

}  // namespace

TAssetLoader::TAssetLoader() : mData(new TAssetLoaderData()) {}

TAssetLoader::~TAssetLoader() { delete mData; }

const std::set<str>& TAssetLoader::GetPending() const { return mData->mPending; }
const std::set<str>& TAssetLoader::GetLoaded() const { return mData->mLoaded; }

// With an empty tableName the script's own calls are the whole list; otherwise the named global
// must be a table, which is handed to Load. Pending names live in the loader, so they outlast the
// scratch state.
bool TAssetLoader::LoadSpec(const str& specFile, const str& tableName) {
  TScript scratch(nullptr);
  lua_State* L = scratch.GetState();
  if (!L) return false;
  RegisterAssetLoaderLua(L, this);
  if (zvLoadText(L, kAssetLoaderSupportChunk, std::strlen(kAssetLoaderSupportChunk), "=assetloadersupport.lua") != 0 ||
      lua_pcall(L, 0, 0, 0) != 0) {
    return false;
  }
  if (!scratch.RunScript(specFile)) return false;
  if (tableName.empty()) return true;

  const int top = lua_gettop(L);
  // Read raw: the list may have given the globals a metatable, whose code
  // must not run (and raise) outside a protected call.
  lua::RawGetGlobal(L, "_ALERT");
  lua::RawGetGlobal(L, "Load");
  lua::RawGetGlobal(L, tableName.get_utf8());
  // _ALERT sits at top + 1 as the error handler, with Load and its one argument above it.
  const bool ran = lua_istable(L, -1) && lua_pcall(L, 1, 0, top + 1) == 0;
  lua_settop(L, top);
  return ran;
}

str TAssetLoader::GetNextFile(const str& mask, const str& previous, bool recurse) {
  str name = previous;
  return TFile::GetNextFile(mask, &name, recurse) ? name : str();
}

int TAssetLoader::GetSize(const str& name) {
  TFile file;
  if (!file.Open(name, eFileModeRead)) return 0;
  return static_cast<int>(file.Size());
}

void TAssetLoader::SetFlags(const str& prefix, const str& flags) { mData->mFlags[prefix] = flags; }

// With "img/" set to "a" and "img/ui/" to "b", "img/ui/x.png" becomes "img/ui/x.png?b,a".
str TAssetLoader::AppendFlags(const str& name) const {
  const std::map<str, str>& flags = mData->mFlags;
  std::string out = name.get_utf8();
  // Keys below the name, nearest first, for as long as each is a prefix of
  // it: the most specific folder's options come first.
  for (auto it = flags.lower_bound(name); it != flags.begin();) {
    --it;
    if (!StartsWith(name, it->first)) break;
    out += out.find('?') == std::string::npos ? "?" : ",";
    out += it->second.get_utf8();
  }
  return str(out.c_str());
}

unsigned TAssetLoader::AddFiles(const str& mask, bool exclude, bool recurse) {
  std::set<str>& pending = mData->mPending;
  str current;
  while (!(current = GetNextFile(mask, current, recurse)).empty()) {
    if (exclude) {
      pending.erase(current);
    } else if (!pending.count(current)) {
      current = AppendFlags(current);
      pending.insert(current);
    }
  }
  return 0;
}

void TAssetLoader::StartLoading() {
  std::set<str>& pending = mData->mPending;
  if (pending.empty()) return;
  // An XML-described asset stands for the image files named after it.
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    const std::string name = it->get_utf8();
    if (!zvNameEndsWith(name, ".xml")) continue;
    const str base(name.substr(0, name.size() - 4).c_str());
    // Erasing from a set leaves iterators to other elements valid, so the outer one survives as
    // long as its own entry is skipped.
    for (auto next = pending.lower_bound(base); next != pending.end() && StartsWith(*next, base);) {
      next = next == it ? std::next(next) : pending.erase(next);
    }
  }
  TAssetManager* manager = TAssetManager::GetInstance();
  for (const str& name : pending) {
    boost::shared_ptr<TAsset> asset = manager ? manager->LoadAsset(name, false, false) : boost::shared_ptr<TAsset>();
    if (!asset) {
      zvWriteDbg(str::getFormatted("TAssetLoader Failed to load %s", name));
      continue;
    }
    const int size = GetSize(TAsset::BaseName(name));
    mData->mSizes[asset] = size;
    mData->mAssets.push_back(asset);
    mData->mTotalSize += size;
    mData->mLoaded.insert(name);
  }
  pending.clear();
}

float TAssetLoader::AmountLoaded() {
  // Nothing to load is complete, not 0 of 0.
  if (mData->mTotalSize <= 0) return 1.0f;
  long long loaded = 0;
  for (const boost::shared_ptr<TAsset>& asset : mData->mAssets) {
    // A failed asset counts as done, so that one bad file cannot keep the figure below 1.
    if (asset->GetLoadState() != TAsset::kNotLoaded) loaded += mData->mSizes[asset];
  }
  if (mData->mTotalSize > loaded) {
    const int delay = TPlatform::GetConfig("assetloaderdelay", "25").to_int();
    if (delay > 0) TPlatform::Sleep(static_cast<unsigned>(delay));
  }
  return static_cast<float>(static_cast<double>(loaded) / mData->mTotalSize);
}

}  // namespace QL51
