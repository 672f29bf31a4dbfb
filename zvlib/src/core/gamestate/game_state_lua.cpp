// The registry's functions as the UI scripts see them. The window library
// wraps "_SetState" in its own "SetState".
#include <lua.hpp>

#include "core/gamestate/game_state_data.h"
#include "zv/lua_support.h"
#include "zv/window_manager.h"

namespace QL51 {

namespace {

// Keys and values must be given (a number stands for its text): the checks
// run before any engine string is made.

int LuaGetState(lua_State* L) {
  const char* key = lua::CheckString(L, 1);
  TGameState* registry = TGameState::GetInstance();
  lua::PushStr(L, registry ? registry->GetState(key) : str());
  return 1;
}

int LuaSetState(lua_State* L) {
  const char* key = lua::CheckString(L, 1);
  const char* value = lua::CheckString(L, 2);
  if (TGameState* registry = TGameState::GetInstance()) registry->SetState(key, value);
  return 0;
}

bool QueryMuteGame() {
  TGameState* registry = TGameState::GetInstance();
  return registry && registry->QueryMuteGame();
}

bool QueryRestartMode() {
  TGameState* registry = TGameState::GetInstance();
  return registry && registry->QueryRestartMode();
}

bool QueryJumpToMenu() {
  TGameState* registry = TGameState::GetInstance();
  return registry && registry->QueryJumpToMenu();
}

}  // namespace

void RegisterGameStateLuaFunctions() {
  const TWindowManager* manager = TWindowManager::GetInstance();
  lua_State* L = manager && manager->GetScript() ? manager->GetScript()->GetState() : nullptr;
  if (!L) return;
  lua::SetRawGlobal(L, "GetState", LuaGetState);
  lua::SetRawGlobal(L, "_SetState", LuaSetState);
  lua::SetGlobal(L, "QueryMuteGame", &QueryMuteGame);
  lua::SetGlobal(L, "QueryRestartMode", &QueryRestartMode);
  lua::SetGlobal(L, "QueryJumpToMenu", &QueryJumpToMenu);
}

}  // namespace QL51
