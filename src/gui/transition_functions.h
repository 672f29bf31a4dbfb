#pragma once
// The close functions of the transitions: each class keeps a map from the
// function's name to the live window bound under it. A window takes its
// binding back when it goes unless a newer window of that name has bound
// the name since, so a script calling it later gets a Lua error.

#include <map>

#include "game/ui_lua_state.h"
#include "razu5/application/swt_string.h"
#include "zv/lua_support.h"

// Clears the global and the entry when the name is bound to `owner` (to
// any window for a null owner).
template <class Window>
void wndUnpublishClose(std::map<swtString, Window*>& registry, const swtString& name, const Window* owner) {
  auto entry = registry.find(name);
  if (entry == registry.end() || (owner && entry->second != owner)) return;
  registry.erase(entry);
  if (lua_State* L = gmUiLuaState()) {
    lua_pushnil(L);
    QL51::lua::RawSetGlobal(L, name.get_utf8());
  }
}

// Binds `method` of `window` as the global `name`, replacing whichever
// window had that name.
template <class Window, class Method>
void wndPublishClose(std::map<swtString, Window*>& registry, const swtString& name, Window* window, Method method) {
  wndUnpublishClose(registry, name, static_cast<const Window*>(nullptr));
  lua_State* L = gmUiLuaState();
  if (!L) return;
  QL51::lua::PushFunction(L, window, method);
  QL51::lua::RawSetGlobal(L, name.get_utf8());
  registry[name] = window;
}
