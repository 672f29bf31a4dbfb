#pragma once
// The climax-scene screen ("scripts/climax_scene.lua", modal "ClimaxScene"),
// opened by the level flow before a level that ends the season: the chosen
// set is shown, the player drags two actors of the cast onto the two
// character slots, picks a gift, and the scene is filmed in a short
// animation. The choice ("role1;role2;gift;set;") is stored in the profile
// for the coming level and the screen closes through its fade, which lets
// the level flow go on.
//
// `setIndex` is the set chosen for the coming level (-1 for none), which
// the level reads and the level flows reset.

#include <boost/shared_ptr.hpp>
#include <vector>

#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
class TImage;
class TText;
}  // namespace QL51

class clsObjectList;
class clsSceneActor;
class gmSpindrell;
class swtAnimation;
class swtAssetManager;
class swtClip;
class swtCustomButton;
class swtSprite;
struct dtGifts;
struct dtSet;

class wndClimaxScene : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndClimaxScene)

 public:
  struct ACTOR {
    clsSceneActor* actor = nullptr;
  };
  struct GIFT_ICON {
    swtSprite* icon = nullptr;
    swtSprite* hover = nullptr;
    dtGifts* gift = nullptr;
  };
  struct DIALOG {
    swtAnimation* balloon = nullptr;
    QL51::TText* text = nullptr;
    swtString line;
    bool open = true;
    bool started = false;
  };

  enum { STEP_SET = 1, STEP_ACTORS = 2, STEP_GIFT = 3, STEP_DONE = 4 };

  static inline int setIndex = -1;
  static inline int rol1Id = -1;
  static inline int rol2Id = -1;
  static inline int giftId = -1;

  wndClimaxScene();
  ~wndClimaxScene() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void Draw() override;
  void PostDraw() override;
  bool OnTaskAnimate() override;
  bool OnMouseDown(QL51::TPoint point) override;
  bool OnMouseUp(QL51::TPoint point) override;
  bool OnMouseMove(QL51::TPoint point) override;
  bool OnKeyUp(signed char key) override;

  void onPrevSetButton();
  void onNextSetButton();
  void onOkButton();
  void onSceneCompleted();
  void addZozoriDialog(bool open, const swtString& text);

  // ---- What tests read
  int getStep() const { return mStep; }
  const std::vector<ACTOR>& getActors() const { return mActors; }
  const std::vector<GIFT_ICON>& getGifts() const { return mGifts; }
  clsSceneActor* getActorSlot1() const { return mActorSlot1; }
  clsSceneActor* getActorSlot2() const { return mActorSlot2; }
  int getSelectedGift() const { return mSelectedGift; }

 private:
  void chooseSet(int index);
  void makeScenery();
  void makeActors();
  void makeGifts();
  // Where item i of n stands in the centred row, in pixels.
  static int rowX(int i, int n);
  void placeOnSlot(clsSceneActor* actor, QL51::TImage* slot);
  bool slotHolds(QL51::TImage* slot, float x, float y) const;
  void updateDialogs();
  void closeAndSave();
  void savePlayerData();

  swtAssetManager* mAssetManager = nullptr;
  clsObjectList* mObjects = nullptr;
  std::vector<ACTOR> mActors;
  clsSceneActor* mGrabbedActor = nullptr;
  std::vector<GIFT_ICON> mGifts;
  int mSelectedGift = -1;
  swtSprite* mGiftNone = nullptr;
  int mGiftTime = 0;
  QL51::TImage* mCharSlot1 = nullptr;
  QL51::TImage* mCharSlot2 = nullptr;
  QL51::TImage* mGiftSlot = nullptr;
  QL51::TImage* mSelectArrow = nullptr;
  swtCustomButton* mPrevSetButton = nullptr;
  swtCustomButton* mNextSetButton = nullptr;
  swtCustomButton* mCheckButton = nullptr;
  QL51::TImage* mTitle = nullptr;
  float mTitleY = 0;
  gmSpindrell* mGame = nullptr;
  swtAnimation* mDorov = nullptr;
  swtAnimation* mZozori = nullptr;
  swtAnimation* mFilming = nullptr;
  swtAnimation* mDorovBalloon = nullptr;
  swtAnimation* mZozoriBalloon = nullptr;
  QL51::TText* mDorovText = nullptr;
  QL51::TText* mZozoriText = nullptr;
  std::vector<DIALOG> mDialogs;
  int mCloseTime = 3000;
  bool mClosed = false;
  swtClip* mArrowLeft = nullptr;
  swtClip* mArrowRight = nullptr;
  dtSet* mSet = nullptr;
  swtSprite* mSetImage = nullptr;
  clsSceneActor* mActorSlot1 = nullptr;
  clsSceneActor* mActorSlot2 = nullptr;
  int mStep = STEP_SET;
  unsigned mTimeOnScreen = 0;
  boost::shared_ptr<QL51::TClock> mClock;
  unsigned mLastTime = 0;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndClimaxSceneDynamicCreate();
