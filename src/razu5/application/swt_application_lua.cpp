// The application's Lua functions: plain functions of the UI script that
// reach the framework's custom buttons in the top modal window.
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_framework_windows.h"
#include "razu5/application/swt_string_lua.h"
#include "zv/window_manager.h"

void swtApplication::initLuaFunctions(bool) {
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  QL51::TWindowScript* script = windows ? windows->GetScript() : nullptr;
  lua_State* L = script ? script->GetOwnState() : nullptr;
  if (!L) return;
  QL51::lua::SetGlobal(L, "gsw_setCustomButtonLabel", &swtLuaSetCustomButtonLabel);
  QL51::lua::SetGlobal(L, "gsw_setCustomButtonToggleState", &swtLuaSetCustomButtonToggleState);
}
