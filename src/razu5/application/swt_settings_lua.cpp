// The settings' Lua functions: globals of the UI script bound to the one
// settings object, taken back when it goes.
#include "razu5/application/swt_settings.h"

#include "zv/window_manager.h"

// The constructor calls this before it creates mPrefs, so nothing here may read or write the
// store; the methods are bound now and need the database only when a script calls them. Each
// binding ties a Lua name to this object, and mLuaGlobals holds the bindings that the destructor
// takes back.
void swtSettings::publishLua() {
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  QL51::TWindowScript* script = windows ? windows->GetScript() : nullptr;
  lua_State* L = script ? script->GetOwnState() : nullptr;
  // With no window manager, script or state nothing is published, and the settings still serve C++
  // callers.
  if (!L) return;
  swtLuaGlobals& g = mLuaGlobals;
  g.setFunction(L, "gsw_getNumUsers", this, &swtSettings::getNumberUsers);
  // Creating a profile also makes it current, so a script need not follow with gsw_setCurrentUser.
  g.setFunction(L, "gsw_createNewUser", this, &swtSettings::createNewUser);
  g.setFunction(L, "gsw_setCurrentUser", this, &swtSettings::setCurrentUser);
  g.setFunction(L, "gsw_changeCurrentUserName", this, &swtSettings::renameCurrentUser);
  g.setFunction(L, "gsw_deleteUser", this, &swtSettings::deleteUser);
  g.setFunction(L, "gsw_isNameInUse", this, &swtSettings::existsUserName);
  g.setFunction(L, "gsw_getCurrentUserInt", this, &swtSettings::getCurrentUserInt);
  g.setFunction(L, "gsw_setCurrentUserInt", this, &swtSettings::setCurrentUserInt);
  g.setFunction(L, "gsw_getCurrentUserString", this, &swtSettings::getCurrentUserString);
  g.setFunction(L, "gsw_setCurrentUserString", this, &swtSettings::setCurrentUserString);
  g.setFunction(L, "gsw_cheatsEnabled", this, &swtSettings::CheatsEnabled);
  g.setFunction(L, "gsw_toggleFullScreen", this, &swtSettings::toggleFullScreen);
  g.setFunction(L, "gsw_toggleSoundMute", this, &swtSettings::toggleSoundMute);
  g.setFunction(L, "gsw_toggleMusicMute", this, &swtSettings::toggleMusicMute);
  g.setFunction(L, "gsw_toggleCustomCursor", this, &swtSettings::toggleCustomCursor);
  // The online services' profiles module, made later, replaces this one.
  g.setFunction(L, "GetProfileId", this, &swtSettings::getCurrentProfileId);
  // These two take no index: they act on the profile that is current at the call.
  g.setFunction(L, "GetCurrentUserSawEmailPopup", this, &swtSettings::getCurrentUserSawEmailPopup);
  g.setFunction(L, "SetCurrentUserSawEmailPopup", this, &swtSettings::setCurrentUserSawEmailPopup);
}
