// The functions a preload list calls, bound to its loader in the
// loader's scratch state.
#include <lua.hpp>

#include "zv/asset_loader.h"
#include "zv/diagnostic.h"
#include "zv/lua_support.h"

namespace QL51 {

namespace {

// Texture atlases are not built from preload lists: the entry is refused
// and the rest of the list goes on.
void RefuseAtlas(str name) {
  zvWriteWarning(str::getFormatted("TAssetLoader: AsAtlas is not supported; atlas '%s' is not loaded", name));
}

}  // namespace

void RegisterAssetLoaderLua(lua_State* L, TAssetLoader* loader) {
  lua::SetGlobal(L, "_AddFiles", loader, &TAssetLoader::AddFiles);
  lua::SetGlobal(L, "SetFlags", loader, &TAssetLoader::SetFlags);
  lua::SetGlobal(L, "Start", loader, &TAssetLoader::StartLoading);
  lua::SetGlobal(L, "GetNextFile", loader, &TAssetLoader::GetNextFile);
  lua::SetGlobal(L, "_RefuseAtlas", &RefuseAtlas);
}

}  // namespace QL51
