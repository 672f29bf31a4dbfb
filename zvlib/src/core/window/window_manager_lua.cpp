/*
 * Gives Lua a global switch on the current window manager; by Lua truth 0 turns it on, a missing
 * argument off.
 */
#include "core/window/window_manager_lua.h"

#include <lua.hpp>

#include "zv/window_manager.h"

namespace QL51 {

namespace {

int LuaSetTopModalOnly(lua_State* L) {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetTopModalOnly(lua_toboolean(L, 1) != 0);
  return 0;
}

}  // namespace

void RegisterWindowManagerLua(lua_State* L) { lua_register(L, "SetTopModalOnly", LuaSetTopModalOnly); }

}  // namespace QL51
