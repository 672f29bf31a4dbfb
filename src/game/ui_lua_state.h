#pragma once
// The UI script's Lua state, where the game and its screens publish their
// functions; null before the window manager and its script exist.

#include <lua.hpp>

#include "zv/window_manager.h"

inline lua_State* gmUiLuaState() {
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  QL51::TWindowScript* script = windows ? windows->GetScript() : nullptr;
  return script ? script->GetOwnState() : nullptr;
}
