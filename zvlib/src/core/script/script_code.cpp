/*
 * Compiles script files to bytecode and shares the result as assets. Get returns the registered
 * code if there is some; otherwise it compiles the file in a scratch state, without running it,
 * and registers the dumped bytes. Load then turns those bytes into a function in the state that
 * will run them.
 */
#include "zv/script_code.h"

#include <lua.hpp>

#include "core/script/lua_loader.h"
#include "zv/asset_manager.h"
#include "zv/script.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TScriptCode, TAsset, ZV_OWN_CLASS_ID(TScriptCode))

TScriptCode::TScriptCode(std::string code) : mCode(std::move(code)) { mLoadState = kLoaded; }

TScriptCode::~TScriptCode() {}

int TScriptCode::Load(lua_State* L, const char* chunkName) const {
  return zvLoadOwnBytecode(L, mCode.data(), mCode.size(), chunkName);
}

namespace {

// lua_dump may deliver the bytecode in several pieces, so each is appended; returning 0 tells it
// to go on.
int AppendBytes(lua_State*, const void* bytes, size_t size, void* data) {
  static_cast<std::string*>(data)->append(static_cast<const char*>(bytes), size);
  return 0;
}

struct TScratchState {
  lua_State* L;
  TScratchState() : L(zvNewLuaState()) {}
  ~TScratchState() {
    if (L) lua_close(L);
  }
};

}  // namespace

boost::shared_ptr<TScriptCode> TScriptCode::Get(const str& name, const str& luaPath, str* errorText) {
  if (name.empty()) return boost::shared_ptr<TScriptCode>();
  // Looked up under the name it is registered under: without its options.
  const str baseName = BaseName(name);
  TAssetManager* manager = TAssetManager::GetInstance();
  if (manager) {
    if (boost::shared_ptr<TAsset> found = manager->GetAsset(baseName)) {
      if (boost::shared_ptr<TScriptCode> code = found->GetSharedCast<TScriptCode>()) return code;
    }
  }
  boost::shared_ptr<TScriptCode> code;
  {
    TScratchState scratch;
    lua_State* L = scratch.L;
    if (!L) return code;
    lua_pushcfunction(L, luaopen_package);
    lua_pushstring(L, LUA_LOADLIBNAME);
    if (lua_pcall(L, 1, 0, 0) == 0) {
      RegisterLuaLoaderLua(L);
      zvSetPackagePath(L, luaPath.empty() ? TScript::mDefaultLuaPath : luaPath.get_utf8());
    }
    if (zvLoadFile(L, baseName.get_utf8()) == 0) {
      std::string bytes;
      lua_dump(L, AppendBytes, &bytes);
      code.reset(new TScriptCode(std::move(bytes)));
    } else if (errorText) {
      *errorText = str(lua_tostring(L, -1));
    }
  }
  if (manager) manager->AddAsset(baseName, code, false);
  return code;
}

}  // namespace QL51
