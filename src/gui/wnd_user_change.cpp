/*
 * Runs the player dialog by passing profile data both ways between the settings and the UI script.
 * The constructor publishes the Lua functions and reads the player limit; PostChildrenInit then
 * finds the buttons and the noise window and sends the script its first list. From then on the
 * script asks for a fresh list through SetPlayerChoices and reads the chosen row back through
 * GetCurrentSelectedUser. The button states follow the number of profiles, except while the noise
 * runs, when enableButtons holds them all off.
 */
#include "gui/wnd_user_change.h"

#include <algorithm>

#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "gui/wnd_front_end.h"
#include "gui/wnd_noise.h"
#include "razu5/application/swt_settings.h"
#include "razu5/gui/swt_custom_button.h"
#include "zv/lua_support.h"
#include "zv/window_script.h"

ZV_IMPLEMENT_IDENTITY(wndUserChange, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndUserChangeDynamicCreate))

QL51::TWindow* wndUserChangeDynamicCreate() { return new wndUserChange(); }

namespace {

const char kUserChangeScreen[] = "wndUserChange";

// Children come from a lookup by name, so a dialog without one of the buttons is accepted here and
// that button is skipped.
void Enable(swtCustomButton* button, bool enabled) {
  if (button) button->setEnabled(enabled);
}

}  // namespace

wndUserChange::wndUserChange() {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_setPlayerChoices", this, &wndUserChange::SetPlayerChoices);
    mLuaGlobals.setFunction(L, "gfn_getCurrentSelectedUser", this, &wndUserChange::GetCurrentSelectedUser);
    mLuaGlobals.setFunction(L, "gfn_getSelectedPlayerName", this, &wndUserChange::GetSelectedPlayerName);
    mLuaGlobals.setFunction(L, "gfn_playNoise", this, &wndUserChange::playNoise);
    mLuaGlobals.setFunction(L, "gfn_hideControl", this, &wndUserChange::hideControl);
  }
  if (swtApplication* application = swtApplication::mInstance) {
    mSettings = application->getSettings();
    // A negative limit becomes 0, so the row loop and the size of the name table never start from
    // a negative number.
    mPlayerLimit = std::max(application->getGlobalNumber("gMaximumNumberOfPlayers"), 0);
  }
}

wndUserChange::~wndUserChange() { mLuaGlobals.clear(); }

// The script gets its offset through InitOffset before SetPlayerChoices sends the names, and the
// buttons are looked up before that call because it sets their states.
void wndUserChange::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  const int current = mSettings ? mSettings->getCurrentUser() : 0;
  const int count = mSettings ? mSettings->getNumberUsers() : 0;
  wndDoScript(QL51::str::getFormatted("InitOffset(%d, %d)", current, count));
  mOk = wndFindChild<swtCustomButton>(this, kUserChangeScreen, "btnChoosePlayerOk");
  mDelete = wndFindChild<swtCustomButton>(this, kUserChangeScreen, "btnChoosePlayerDeletePlayer");
  mRename = wndFindChild<swtCustomButton>(this, kUserChangeScreen, "btnChoosePlayerEditname");
  mNewPlayer = wndFindChild<swtCustomButton>(this, kUserChangeScreen, "btnChoosePlayerNewPlayer");
  mArrowDown = wndFindChild<swtCustomButton>(this, kUserChangeScreen, "btnChoosePlayerArrowDown");
  mArrowUp = wndFindChild<swtCustomButton>(this, kUserChangeScreen, "btnChoosePlayerArrowUp");
  // Without its noise window the dialog's noise functions do nothing.
  mNoise = wndFindChild<wndNoise>(this, kUserChangeScreen, "wndNoise");
  // The noise needs its container before playNoise can run, since it is through this window that
  // it gives the buttons back.
  if (mNoise) mNoise->setContainer(this);
  SetPlayerChoices();
}

// The script can call this again after it changes the profiles. The arrows are left alone here;
// only enableButtons touches them. With a limit of 6, six profiles turn the new-player button off
// and leave the other three on.
void wndUserChange::SetPlayerChoices() {
  const int count = mSettings ? mSettings->getNumberUsers() : 0;
  const int current = mSettings ? mSettings->getCurrentUser() : 0;
  Enable(mOk, count > 0);
  Enable(mRename, count > 0);
  Enable(mDelete, count > 0);
  Enable(mNewPlayer, count != mPlayerLimit);
  sendChoices(current, count);
}

void wndUserChange::sendChoices(int current, int count) {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  lua_State* L = script ? script->GetState() : nullptr;
  if (!L) return;
  // Taken before anything is pushed, because the early return below leaves the looked-up value on
  // the Lua stack.
  QL51::lua::TStackGuard guard(L);
  QL51::lua::RawGetGlobal(L, "UpdatePlayerChoices");
  if (!lua_isfunction(L, -1)) {
    QL51::zvWriteWarning("wndUserChange: the player dialog's script has no function UpdatePlayerChoices");
    return;
  }
  lua_pushinteger(L, current);
  // The count goes in whole even when the table is cut to the limit: 8 profiles with a limit of 6
  // send the number 8 and six names.
  lua_pushinteger(L, count);
  // The names go in as Lua strings, never as code: a name may hold quotes,
  // backslashes or "]]".
  const int listed = std::min(count, mPlayerLimit);
  lua_createtable(L, std::max(listed, 0), 0);
  // Settings are not tested here: without them the caller passes a count of 0 and the loop does
  // not run.
  for (int i = 0; i < listed; ++i) {
    QL51::lua::PushStr(L, mSettings->getUserName(i));
    // Lua arrays start at 1, so profile 0 is stored at index 1. The call also pops the name, which
    // leaves the table on top for the next turn.
    lua_rawseti(L, -2, i + 1);
  }
  // The three arguments are the current profile, the count and the table, pushed in that order
  // above the function.
  script->RunFunction(3, 0);
}

// Row buttons are numbered from the top of the visible list, so row 2 with a scroll offset of 3 is
// profile 5. The answer 0 is also the number of the first profile, so a caller cannot tell it from
// no row being on.
int wndUserChange::GetCurrentSelectedUser() {
  swtApplication* application = swtApplication::mInstance;
  if (!application) return 0;
  const int offset = application->getGlobalNumber("kScrollOffset");
  for (int i = 0; i < mPlayerLimit; ++i) {
    swtCustomButton* row = application->getChild<swtCustomButton>(this, QL51::str::getFormatted("btnUser%d", i), -1);
    if (row && row->getOn()) return i + offset;
  }
  return 0;
}

swtString wndUserChange::GetSelectedPlayerName() {
  return mSettings ? mSettings->getUserName(GetCurrentSelectedUser()) : swtString();
}

// Turning the buttons back on works their states out again from the profile count instead of
// restoring the earlier ones, so a count that changed meanwhile is respected.
void wndUserChange::enableButtons(bool enable) {
  if (!enable) {
    for (swtCustomButton* button : {mOk, mRename, mDelete, mArrowUp, mArrowDown, mNewPlayer}) Enable(button, false);
    return;
  }
  const int count = mSettings ? mSettings->getNumberUsers() : 0;
  for (swtCustomButton* button : {mOk, mRename, mDelete, mArrowUp, mArrowDown}) Enable(button, count > 0);
  Enable(mNewPlayer, count != mPlayerLimit);
}

void wndUserChange::playNoise() {
  if (!mNoise) return;
  // The noise gives the buttons back when it ends.
  enableButtons(false);
  mNoise->play();
}

void wndUserChange::hideControl() {
  if (mNoise) mNoise->hideControlOff();
}
