/*
 * Lets the UI script drive the panel through global Lua functions. The TCrossSell constructor
 * calls RegisterLua, which puts plain functions into the script's own state; each looks up the
 * current panel when it is called and passes the call on. The globals hold no pointer to a panel,
 * so they can outlive one, and every new panel sets the same names again.
 */
#include "crosssell/cross_sell.h"
#include "zv/lua_support.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

namespace {

// Each reaches the most recently made panel that still exists; with none
// they do nothing and answer false.
void LuaPressedCrossSellTab() {
  if (TCrossSell* panel = TCrossSell::GetCurrent()) panel->PressedCrossSellTab();
}
bool LuaIsMaximized() { return TCrossSell::GetCurrent() && TCrossSell::GetCurrent()->IsMaximized(); }
bool LuaIsCrossSellActive() { return TCrossSell::GetCurrent() && TCrossSell::GetCurrent()->IsActive(); }
bool LuaIsCrossSellMinimized() { return TCrossSell::GetCurrent() && TCrossSell::GetCurrent()->IsMinimized(); }
void LuaMinimizeCrosssell() {
  if (TCrossSell* panel = TCrossSell::GetCurrent()) panel->Minimize();
}
void LuaSetAdWindowVisible(bool visible) {
  if (TCrossSell* panel = TCrossSell::GetCurrent()) panel->SetAdWindowVisible(visible);
}
bool LuaIsCrossSellReduced() { return TCrossSell::GetCurrent() && TCrossSell::GetCurrent()->IsReduced(); }

}  // namespace

void TCrossSell::RegisterLua() {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  lua_State* L = script ? script->GetOwnState() : nullptr;
  // Without a window manager, script or state the panel is still made, only nothing is published;
  // the next panel constructed tries again.
  if (!L) return;
  using QL51::lua::SetGlobal;
  SetGlobal(L, "PressedCrossSellTab", &LuaPressedCrossSellTab);
  SetGlobal(L, "IsMaximized", &LuaIsMaximized);
  SetGlobal(L, "IsCrossSellActive", &LuaIsCrossSellActive);
  SetGlobal(L, "IsCrossSellMinimized", &LuaIsCrossSellMinimized);
  SetGlobal(L, "MinimizeCrosssell", &LuaMinimizeCrosssell);
  SetGlobal(L, "SetAdWindowVisible", &LuaSetAdWindowVisible);
  SetGlobal(L, "IsCrossSellReduced", &LuaIsCrossSellReduced);
}
