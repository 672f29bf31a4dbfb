#pragma once
// The title screen, which "scripts/mainmenu.lua" builds: the animated title
// with a bird crossing the sky every two minutes, the title music, and the
// current player's name with the switch-player badge. Its buttons' commands
// are the script's. gfn_setWelcomeName refreshes the name after the player
// dialog changed the profiles; it is taken back when the menu goes.

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_lua_globals.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
class TImage;
}  // namespace QL51

class clsSpline;
class swtAnimation;
class swtSettings;
class swtSoundManager;

class wndMainMenu : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndMainMenu)

 public:
  // Time between two flights of the bird.
  static constexpr int32_t kBirdIntervalMs = 120000;

  wndMainMenu();
  ~wndMainMenu() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void Draw() override;
  bool OnTaskAnimate() override;

  // Shows the current profile's name and the badge, or hides the badge when
  // there is no profile.
  void setWelcomeName();

  int32_t getBirdCountdown() const { return mBirdCountdown; }
  const clsSpline* getBirdPath() const { return mBirdPath; }

 private:
  swtSettings* mSettings = nullptr;
  swtSoundManager* mSoundManager = nullptr;
  QL51::TImage* mSwitchPlayer = nullptr;
  swtAnimation* mTitle = nullptr;
  swtAnimation* mBird = nullptr;
  int32_t mBirdCountdown = kBirdIntervalMs;
  clsSpline* mBirdPath = nullptr;
  boost::shared_ptr<QL51::TClock> mClock;
  unsigned mLastTime = 0;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndMainMenuDynamicCreate();
