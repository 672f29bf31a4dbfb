// What the end-to-end tests' Lua probe modules share: the object a published
// function of the UI script is bound to, a child window by name at any depth,
// the game object, the fields of the table a probe returns, and the opening of the probe's
// table in place of the Lua library's luaopen_package.
#pragma once

#include <dlfcn.h>

#include <lua.hpp>

#include <cstring>

#include "game/gm_spindrell.h"
#include "zv/window.h"

namespace e2eprobe {

// The object a published function is bound to (each binding's first upvalue
// is a userdata whose first field is the object), or null.
template <class T>
T* BoundObject(lua_State* L, const char* global) {
  lua_getfield(L, LUA_GLOBALSINDEX, global);
  T* object = nullptr;
  if (lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1)) {
    if (void* binding = lua_touserdata(L, -1)) std::memcpy(&object, binding, sizeof(object));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return object;
}

// The game object, through a function it publishes.
inline gmSpindrell* Game(lua_State* L) { return BoundObject<gmSpindrell>(L, "gfn_showMetamap"); }

inline bool Shown(const QL51::TWindow* window) { return window && (window->GetFlags() & QL51::TWindow::kVisible); }

inline const QL51::TWindow* FindChild(const QL51::TWindow* root, const char* name) {
  if (!root) return nullptr;
  for (const QL51::TWindow* child : root->GetChildren()) {
    if (std::strcmp(child->GetName().get_utf8(), name) == 0) return child;
    if (const QL51::TWindow* found = FindChild(child, name)) return found;
  }
  return nullptr;
}

inline void SetField(lua_State* L, const char* name, double value) {
  lua_pushnumber(L, value);
  lua_setfield(L, -2, name);
}

inline void SetBool(lua_State* L, const char* name, bool value) {
  lua_pushboolean(L, value);
  lua_setfield(L, -2, name);
}

// What a probe's luaopen_package does: opens the real package library and
// publishes the probe's functions as the global table `name`. Local to each
// probe: two probes preloaded together must each keep the next
// luaopen_package after their own, not share the first one's.
static inline int OpenProbe(lua_State* L, const char* name, const luaL_Reg* functions) {
  static const lua_CFunction real = reinterpret_cast<lua_CFunction>(dlsym(RTLD_NEXT, "luaopen_package"));
  const int results = real ? real(L) : 0;
  lua_newtable(L);
  luaL_register(L, nullptr, functions);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
  return results;
}

}  // namespace e2eprobe
