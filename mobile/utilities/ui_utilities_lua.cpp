/*
 * Binds C++ utility functions to global names in a Lua state, so scripts can call them directly.
 * One overload fills a given state; the other finds the window manager's script and passes that
 * script's own state to the first.
 */
#include "utilities/ui_utilities.h"
#include "zv/lua_support.h"
#include "zv/window_manager.h"

namespace UIUtilities {

void RegisterUtilities(lua_State* L) {
  using QL51::lua::SetGlobal;
  if (!L) return;
  SetGlobal(L, "OpenUrl", &OpenUrl);
  SetGlobal(L, "GetChecked", &GetChecked);
  SetGlobal(L, "SetChecked", &SetChecked);
  SetGlobal(L, "CreateChild", &CreateChild);
  // The cast fixes which EnableWindow signature is bound, the one taking a string and a bool.
  SetGlobal(L, "EnableWindow", static_cast<void (*)(QL51::str, bool)>(&EnableWindow));
  SetGlobal(L, "KludgeSetFocus", &KludgeSetFocus);
  SetGlobal(L, "GetWindowX", &GetWindowX);
  SetGlobal(L, "GetWindowY", &GetWindowY);
  SetGlobal(L, "CloseNamedWindow", &CloseNamedWindow);
  SetGlobal(L, "IsSettingEnabled", &IsSettingEnabled);
  SetGlobal(L, "GetSetting", &GetSetting);
  SetGlobal(L, "EnableEmailKeys", &EnableEmailKeys);
  SetGlobal(L, "RuntimeDebugCheck", &RuntimeDebugCheck);
  SetGlobal(L, "IsCurrentTimeInRange", &IsCurrentTimeInRange);
  SetGlobal(L, "ScaleX", &Utilities::ScaleX);
  SetGlobal(L, "ScaleY", &Utilities::ScaleY);
  SetGlobal(L, "ScaleCoordinate", &Utilities::ScaleCoordinate);
}

void RegisterUtilities() {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  // Without a manager or a script nothing is registered, so call this once the script exists.
  QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  if (script) RegisterUtilities(script->GetOwnState());
}

}  // namespace UIUtilities
