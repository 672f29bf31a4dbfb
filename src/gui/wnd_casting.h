#pragma once
// The casting screen ("scripts/casting.lua", modal "CastingScreen"): the
// player drags actor portraits from the row at the bottom onto the nine
// role pictures; roles and actors open as the player reaches the venues.
// The first casting is a tutorial in which Dorov asks for the roles one at
// a time. OK (shown once every open role is cast) stores each cast actor
// for its role in the profile.
//
// `needShowCasting` gives every open role without an actor its default one
// before a level; the level flow never opens the screen itself.

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
class TImage;
class TText;
}  // namespace QL51

class swtAssetManager;
class swtCustomButton;
class swtSprite;
struct dtActors;

class wndCasting : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndCasting)

 public:
  static const int kActors = 9;
  static const int kRoles = 9;

  struct CASTINGACTOR {
    bool unlocked = false;
    dtActors* actor = nullptr;
    swtSprite* portrait = nullptr;
    int targetX = 0;
    int targetY = 0;
    int homeX = 0;
    int homeY = 0;
    int role = -1;
  };
  struct CASTINGROLES {
    swtString name;
    swtString blockedImage;
    QL51::TImage* picture = nullptr;
    bool occupied = false;
    bool open = false;
    int seatX = 0;
    int seatY = 0;
  };

  // Gives each open role without an actor its default actor; always false.
  static bool needShowCasting();

  wndCasting();
  ~wndCasting() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void PostDraw() override;
  bool OnTaskAnimate() override;
  bool OnMouseDown(QL51::TPoint point) override;
  bool OnMouseUp(QL51::TPoint point) override;
  bool OnMouseMove(QL51::TPoint point) override;

  // Lua gfn_castingDone: stores the casting and closes the screen.
  void buttonDone();
  // Lua gfn_castingTutorialSkip.
  void skipTutorial();
  void updateButtonDone();

  // ---- What tests read
  const CASTINGACTOR& actorSlot(int i) const { return mActors[i]; }
  const CASTINGROLES& roleSlot(int i) const { return mRoles[i]; }
  int tutorialStep() const { return mTutorialStep; }
  int expectedRole() const { return mExpectedRole; }
  int draggedActor() const { return mDragged; }

 private:
  void placeGlow(swtSprite* glow, const char* picture);
  void setDorovText(const char* key);
  void stepTutorial();
  void flyPortraits(int elapsed);
  // The seat of role i in screen coordinates; false without a picture.
  bool seatOf(int role, int& x, int& y) const;
  bool pictureHolds(int role, int x, int y) const;

  swtAssetManager* mAssetManager = nullptr;
  CASTINGACTOR mActors[kActors];
  CASTINGROLES mRoles[kRoles];
  swtCustomButton* mOkButton = nullptr;
  swtCustomButton* mSkipButton = nullptr;
  QL51::TText* mDorovText = nullptr;
  swtSprite* mHover = nullptr;
  swtSprite* mSingleGlow = nullptr;
  swtSprite* mDoubleGlow = nullptr;
  int mDragged = -1;
  bool mLocationLoadedHere = false;
  int mTutorialStep = -1;
  int mExpectedRole = -1;
  boost::shared_ptr<QL51::TClock> mClock;
  unsigned mLastTime = 0;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndCastingDynamicCreate();
