/*
 * Holds each published value twice, as the global and as a registry reference, so that clear can
 * compare the two and remove only what is still its own.
 */
#include "razu5/application/swt_lua_globals.h"

#include "zv/script.h"

void swtLuaGlobals::set(lua_State* L, const char* name) {
  if (L != mState) {
    clear();
    mState = L;
    QL51::TScript* owner = QL51::TScript::GetRoot(L);
    mStateAlive = owner ? owner->GetAliveFlag() : boost::shared_ptr<bool>();
  }
  // Duplicated because the global and the registry reference each consume one value.
  lua_pushvalue(L, -1);
  QL51::lua::RawSetGlobal(L, name);
  mGlobals.emplace_back(name, luaL_ref(L, LUA_REGISTRYINDEX));
}

void swtLuaGlobals::clear() {
  // Without a living owner the state may already be closed.
  if (mState && mStateAlive && *mStateAlive) {
    QL51::lua::TStackGuard guard(mState);
    for (const auto& global : mGlobals) {
      QL51::lua::RawGetGlobal(mState, global.first.c_str());
      lua_rawgeti(mState, LUA_REGISTRYINDEX, global.second);
      if (lua_rawequal(mState, -1, -2)) {
        lua_pushnil(mState);
        QL51::lua::RawSetGlobal(mState, global.first.c_str());
      }
      lua_pop(mState, 2);
      // Released even when the global was replaced, since the reference is this object's own.
      luaL_unref(mState, LUA_REGISTRYINDEX, global.second);
    }
  }
  mGlobals.clear();
  mState = nullptr;
  mStateAlive.reset();
}
