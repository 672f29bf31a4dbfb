#include <lua.hpp>

#include "zv/lua_support.h"
#include "zv/xsell_window.h"

namespace QL51 {

namespace {

// A script that outlives its panel gets a Lua error, never the freed panel.
TXSellWindow& CurrentPanel(const char* function) {
  TXSellWindow* panel = TXSellWindow::GetCurrent();
  if (!panel) throw TLuaError(std::string(function) + ": the cross-promotion panel is gone");
  return *panel;
}

void LuaSetupXSell() { CurrentPanel("SetupXSell").SetupXSell(); }

void LuaLaunchGameLink(int slot) { CurrentPanel("LaunchGameLink").LaunchGameLink(slot); }

}  // namespace

// Set raw: the panel is made while scripts run, and a metatable they may
// have given the globals must not run from here.
void TXSellWindow::RegisterLua(lua_State* L) {
  lua::PushFunction(L, &LuaSetupXSell);
  lua::RawSetGlobal(L, "SetupXSell");
  lua::PushFunction(L, &LuaLaunchGameLink);
  lua::RawSetGlobal(L, "LaunchGameLink");
}

}  // namespace QL51
