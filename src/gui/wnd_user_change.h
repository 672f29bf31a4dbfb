#pragma once
// The player dialog over the profiles the settings keep: it tells its
// script which players exist (UpdatePlayerChoices, with the names as a Lua
// table of strings) and which one is current (InitOffset), answers which
// row is chosen, and keeps its buttons' states. Creating, renaming,
// deleting and choosing are the script's, with the framework's profile
// functions. The noise effect's functions do nothing while the script has
// no noise window. Its Lua functions are taken back when it goes.

#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "zv/window.h"

class swtCustomButton;
class swtSettings;
class wndNoise;

class wndUserChange : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndUserChange)

 public:
  wndUserChange();
  ~wndUserChange() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;

  void SetPlayerChoices();
  // The chosen row's profile number (the first row button that is on, plus
  // the script's scroll offset); 0 when no row is on.
  int GetCurrentSelectedUser();
  swtString GetSelectedPlayerName();
  void playNoise();
  void hideControl();
  // Called by the noise window: false while its noise runs, true after.
  void enableButtons(bool enable);

  int getPlayerLimit() const { return mPlayerLimit; }

 private:
  // Calls the script's UpdatePlayerChoices(current, count, names).
  void sendChoices(int current, int count);

  swtSettings* mSettings = nullptr;
  swtCustomButton* mOk = nullptr;
  swtCustomButton* mDelete = nullptr;
  swtCustomButton* mRename = nullptr;
  swtCustomButton* mNewPlayer = nullptr;
  swtCustomButton* mArrowDown = nullptr;
  swtCustomButton* mArrowUp = nullptr;
  int32_t mPlayerLimit = 0;
  wndNoise* mNoise = nullptr;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndUserChangeDynamicCreate();
