// Finalisers that scripts give their proxies (a "__gc" in the metatable of
// newproxy(true)) run whenever the collector takes a step, and a step can
// come inside any allocation, including one the engine makes from C++
// outside every protected call or inside a bound native function. An error
// raised there would escape through engine frames or end the process
// through the panic function. So a "__gc" stored into such a metatable is
// kept wrapped: the wrapper calls it protected and writes its error as an
// error line.
#include <lua.hpp>

#include <cstring>

#include "core/script/lua_loader.h"
#include "zv/diagnostic.h"
#include "zv/lua_support.h"

namespace QL51 {

namespace {

// Upvalue 1: the script's finaliser.
int GuardedFinaliser(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  if (lua_pcall(L, lua_gettop(L) - 1, 0, 0) != 0) {
    zvWriteError(str::getFormatted("Lua error in a finaliser: %s", lua_isstring(L, -1) ? lua::ToStr(L, -1)
                                                                                      : str("(not a string)")));
    lua_pop(L, 1);
  }
  return 0;
}

// The __newindex of a proxy metatable: (metatable, key, value).
int StoreMetaField(lua_State* L) {
  lua_settop(L, 3);
  if (!lua_isnil(L, 3) && lua_type(L, 2) == LUA_TSTRING && std::strcmp(lua_tostring(L, 2), "__gc") == 0) {
    lua_pushcclosure(L, &GuardedFinaliser, 1);
  }
  lua_rawset(L, 1);
  return 0;
}

// Upvalues: the library's newproxy, the metatable given to new proxy
// metatables.
int NewProxy(lua_State* L) {
  lua_settop(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, 1, 1);
  if (lua_getmetatable(L, -1)) {
    if (lua_getmetatable(L, -1)) {
      lua_pop(L, 1);
    } else {
      lua_pushvalue(L, lua_upvalueindex(2));
      lua_setmetatable(L, -2);
    }
    lua_pop(L, 1);
  }
  return 1;
}

int InstallNewProxy(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, "newproxy");
  if (!lua_isfunction(L, -1)) return 0;
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, &StoreMetaField);
  lua_setfield(L, -2, "__newindex");
  lua_pushcclosure(L, &NewProxy, 2);
  lua_setfield(L, LUA_GLOBALSINDEX, "newproxy");
  return 0;
}

}  // namespace

void zvGuardScriptFinalisers(lua_State* L) {
  if (lua_cpcall(L, &InstallNewProxy, nullptr) != 0) lua_pop(L, 1);
}

}  // namespace QL51
