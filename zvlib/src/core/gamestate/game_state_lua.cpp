// The registry's functions as the UI scripts see them. The window library
// wraps "_SetState" in its own "SetState".
#include <lua.hpp>

#include "core/gamestate/game_state_data.h"
#include "zv/window_manager.h"

namespace QL51 {

namespace {

// Arguments are checked before any engine object is made: a Lua error
// unwinds with longjmp and would skip their destructors.

int LuaGetState(lua_State* L) {
  const char* key = luaL_checkstring(L, 1);
  TGameState* registry = TGameState::GetInstance();
  if (!registry) {
    lua_pushstring(L, "");
    return 1;
  }
  const str value = registry->GetState(key);
  lua_pushstring(L, value.get_utf8());
  return 1;
}

int LuaSetState(lua_State* L) {
  const char* key = luaL_checkstring(L, 1);
  const char* value = luaL_checkstring(L, 2);
  if (TGameState* registry = TGameState::GetInstance()) registry->SetState(key, value);
  return 0;
}

int LuaQueryMuteGame(lua_State* L) {
  TGameState* registry = TGameState::GetInstance();
  lua_pushboolean(L, registry && registry->QueryMuteGame());
  return 1;
}

int LuaQueryRestartMode(lua_State* L) {
  TGameState* registry = TGameState::GetInstance();
  lua_pushboolean(L, registry && registry->QueryRestartMode());
  return 1;
}

int LuaQueryJumpToMenu(lua_State* L) {
  TGameState* registry = TGameState::GetInstance();
  lua_pushboolean(L, registry && registry->QueryJumpToMenu());
  return 1;
}

}  // namespace

void RegisterGameStateLuaFunctions() {
  const TWindowManager* manager = TWindowManager::GetInstance();
  lua_State* L = manager && manager->GetScript() ? manager->GetScript()->GetState() : nullptr;
  if (!L) return;
  lua_register(L, "GetState", LuaGetState);
  lua_register(L, "_SetState", LuaSetState);
  lua_register(L, "QueryMuteGame", LuaQueryMuteGame);
  lua_register(L, "QueryRestartMode", LuaQueryRestartMode);
  lua_register(L, "QueryJumpToMenu", LuaQueryJumpToMenu);
}

}  // namespace QL51
