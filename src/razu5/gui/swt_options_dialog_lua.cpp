// The options dialog's Lua functions: globals of the UI script bound to the
// dialog made last, taken back when it goes (unless a later dialog has
// bound them since).
#include "razu5/gui/swt_options_dialog.h"

#include "zv/window_manager.h"

void swtOptionsDialog::publishLua() {
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  QL51::TWindowScript* script = windows ? windows->GetScript() : nullptr;
  lua_State* L = script ? script->GetOwnState() : nullptr;
  if (!L) return;
  mLuaGlobals.setFunction(L, "gfn_optionsDialogInit", this, &swtOptionsDialog::optionsDialogInit);
  mLuaGlobals.setFunction(L, "gfn_saveVolumeLevels", this, &swtOptionsDialog::saveVolumeLevels);
  mLuaGlobals.setFunction(L, "gfn_openTellAFriend", this, &swtOptionsDialog::openTellAFriend);
}
