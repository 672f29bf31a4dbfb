// The UI scripts' profile system on the preferences file "user:prefs.dat":
// profiles are the store's numbered users, each with a name, a stable id and
// its mute settings; the global value "curuser" selects the current one (-1
// for none), and scripts may keep free global flags. The module owns that
// store for the other online services too, which reach it through the
// instance. Its Lua functions are globals of the UI script while the module
// lives. Main thread only.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/str.h"

struct lua_State;

namespace QL51 {
class TPrefsBase;
}

class TProfilesModule {
 public:
  static constexpr const char* kCurrentUser = "curuser";
  static constexpr const char* kName = "name";
  static constexpr const char* kProfileId = "profileid";
  static constexpr const char* kMapShownAlready = "mapShownAlready";

  // On the given store (not owned), or, given null, on a store of its own
  // on "user:prefs.dat" that saves to the file.
  explicit TProfilesModule(QL51::TPrefsBase* store);
  virtual ~TProfilesModule();
  TProfilesModule(const TProfilesModule&) = delete;
  TProfilesModule& operator=(const TProfilesModule&) = delete;

  // The module of the game, on its own store; null before Create.
  static TProfilesModule* Create();
  static TProfilesModule* GetInstance() { return mInstance; }
  // Saves the store and deletes the module.
  static void Destroy();

  QL51::TPrefsBase& GetPrefs() const { return *mPrefs; }

  // Published to Lua under the same names.
  int GetNumUsers();
  // Adds a profile after the last one, with the current profile's mute
  // settings and a new id, and selects it.
  void CreateNewUser(QL51::str name);
  // Selects a profile (-1 for none); the same one again only with `force`.
  // Any other index is ignored. Selecting a profile applies its sound
  // settings.
  void SetCurrentUser(int index, bool force);
  // Renames the current profile, profile 0 when none is current; nothing
  // when there is no profile.
  void ChangeCurrentUserName(QL51::str name);
  // Deletes a profile and selects the one before it (the last when the
  // first went).
  void DeleteUser(int index);
  bool IsNameInUse(QL51::str name);
  // The current profile's id, made and kept on first asking.
  QL51::str GetProfileId();
  void SetSavedGlobalFlag(QL51::str key, bool on);
  bool GetSavedGlobalFlag(QL51::str key);

  int GetCurrentUser();
  QL51::str GetUserName(int index);

 private:
  // Publishes and withdraws the Lua functions (profiles_module_lua.cpp).
  void RegisterLua(lua_State* L);
  static void UnregisterLua(lua_State* L);

  QL51::TPrefsBase* mPrefs;
  bool mOwnsPrefs;
  // The UI state the functions were published in, while its script lives.
  lua_State* mLuaState;
  boost::shared_ptr<bool> mLuaAlive;
  static TProfilesModule* mInstance;
};
