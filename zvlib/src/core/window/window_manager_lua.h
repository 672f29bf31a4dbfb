// The window manager's functions published to the UI's Lua state.
#pragma once

struct lua_State;

namespace QL51 {

// SetTopModalOnly(bool).
void RegisterWindowManagerLua(lua_State* L);

}  // namespace QL51
