/*
 * Binds the module's methods to Lua globals and later sets the same globals to nil. The two halves
 * share no table: registration spells out each name, and withdrawal walks the list below.
 */
#include "profiles/profiles_module.h"
#include "zv/lua_support.h"

namespace {

// A function added to RegisterLua needs its name here too, or its global would outlive the module
// it is bound to.
const char* const kFunctionNames[] = {"GetNumUsers",           "CreateNewUser",      "SetCurrentUser",
                                      "ChangeCurrentUserName", "DeleteUser",         "IsNameInUse",
                                      "GetProfileId",          "SetSavedGlobalFlag", "GetSavedGlobalFlag"};

}  // namespace

void TProfilesModule::RegisterLua(lua_State* L) {
  using QL51::lua::SetGlobal;
  // Each global is bound to this very object, so it has to be withdrawn before the object is
  // deleted.
  SetGlobal(L, "GetNumUsers", this, &TProfilesModule::GetNumUsers);
  SetGlobal(L, "CreateNewUser", this, &TProfilesModule::CreateNewUser);
  SetGlobal(L, "SetCurrentUser", this, &TProfilesModule::SetCurrentUser);
  SetGlobal(L, "ChangeCurrentUserName", this, &TProfilesModule::ChangeCurrentUserName);
  SetGlobal(L, "DeleteUser", this, &TProfilesModule::DeleteUser);
  SetGlobal(L, "IsNameInUse", this, &TProfilesModule::IsNameInUse);
  SetGlobal(L, "GetProfileId", this, &TProfilesModule::GetProfileId);
  SetGlobal(L, "SetSavedGlobalFlag", this, &TProfilesModule::SetSavedGlobalFlag);
  SetGlobal(L, "GetSavedGlobalFlag", this, &TProfilesModule::GetSavedGlobalFlag);
}

// A script that calls one after the module has gone gets a Lua error (a
// call of nil), never a freed module.
void TProfilesModule::UnregisterLua(lua_State* L) {
  for (const char* name : kFunctionNames) {
    lua_pushnil(L);
    // This pops the nil pushed above, so the stack is level after each round.
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
}
