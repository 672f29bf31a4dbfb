#pragma once
// What the test-only Lua modules preloaded into the game share: filling the
// table on top of the stack, and the object a published function of the UI
// script is bound to.

#include <lua.hpp>

#include <cstring>

namespace probe {

inline void SetNumber(lua_State* L, const char* name, double value) {
  lua_pushnumber(L, value);
  lua_setfield(L, -2, name);
}

inline void SetBool(lua_State* L, const char* name, bool value) {
  lua_pushboolean(L, value);
  lua_setfield(L, -2, name);
}

// The object the global function is bound to (the binding's first upvalue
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

}  // namespace probe
