#pragma once
// The level map, which "scripts/metamap.lua" builds: the ten level buttons
// of the selected venue (open, won, won at expert level or still closed),
// the venue buttons, an information balloon for the selected level or
// venue, the animation that opens a newly reached level, the new-trophy
// popup, and Play, which starts the selected level through the game
// object's level flow. A level is addressed by venue x 10 + level, a bonus
// entry b by -(b + 1). Every index that reaches it from a script is
// checked against the map's bounds and refused with a warning; children
// the script lacks are warned about and left out. Its Lua functions are
// taken back when it goes.

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "zv/str.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
class TImage;
class TText;
}  // namespace QL51

class clsPlayer;
class gmSpindrell;
class swtAnimation;
class swtCustomButton;
class swtCustomText;
class swtSoundManager;

class wndMetaMap : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndMetaMap)

 public:
  static constexpr int kVenueSlots = 5;
  // The venues whose levels the story plays (gmSpindrell::STORY_LOCATIONS);
  // venue buttons past them lead elsewhere.
  static constexpr int kStoryVenues = 5;
  static constexpr int kLevelsPerVenue = 10;
  static constexpr int kJudges = 5;
  static constexpr int kBonusEntries = 10;
  // The highest venue the map opens on (the story's venues, or the one
  // past them once the story is done) and the highest level index.
  static constexpr int kMaxVenue = kStoryVenues;
  static constexpr int kMaxLevelIndex = kStoryVenues * kLevelsPerVenue - 1;
  // onSelectVenue's two script-defined values.
  static constexpr int kVenueMetaGame = 5;
  static constexpr int kVenueNothing = 6;

  // The app-too-old notice has been queued in this run.
  static bool mDidWarnUserAppTooOld;

  wndMetaMap();
  ~wndMetaMap() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void Draw() override;
  void PostDraw() override;
  bool OnTaskAnimate() override;
  bool OnMouseDown(QL51::TPoint point) override;
  bool OnKeyUp(signed char key) override;

  void onSelectLevel(int index);
  // gfn_onMapSelectLevel: onSelectLevel for an index whose button would be
  // enabled (a level reached, a bonus level bought); others are refused.
  void onScriptSelectLevel(int index);
  void onSelectVenue(int venue);
  void onStartLevel();
  void onNewTrophieContinue();
  void onEndLevelGame();
  void onResumeFromSubscene();
  void OpenBrowser(QL51::str url);
  bool canHitPlay();
  // gfn_metamapHoldUnlock: while held, the unlock of a newly reached level
  // waits (and Play with it): the script shows what the level opened first,
  // over the map (a new studio's opening). The player's unlock flag is
  // cleared only once the unlock plays in view or a hold is let go, so a
  // map left before that plays it, and the script's showing, again next
  // time. A hold let go for a new venue moves the map to it at once, while
  // the script's showing still covers the map: the map comes back on the
  // new venue.
  void holdUnlock(bool hold);
  void updateBonusLevelsState();
  void showBalloonInfo(int mode);

  // Called by the level when it is won.
  static void onLevelCompleted(int location, int level);

  int getSelectedLevel() const { return mSelectedLevel; }
  int getBalloonMode() const { return mBalloonMode; }
  bool isUnlockPending() const { return mUnlockPending; }
  bool isMetagameOpened() const { return mMetagameOpened; }
  bool isTrophyShown() const { return mTrophyShown; }
  const std::vector<swtCustomButton*>& getLevelButtons() const { return mLevelButtons; }
  const std::vector<swtCustomButton*>& getBonusLevelButtons() const { return mBonusLevelButtons; }

 private:
  // The level button of that level (0 to 9) of the shown venue, null when
  // the script has none.
  swtCustomButton* levelButton(int level) const;
  swtCustomButton* bonusButton(int entry) const;
  // The look of a level button by the high score of that level and its goals:
  // won at expert level, won, played and lost (whatever its score, 0
  // included), or (unless the button keeps the script's look) open.
  void setLevelLook(swtCustomButton* button, int venue, int level, bool keepActive);
  // A level of the current player finished at least once: it has a score
  // card's last score (or a high score).
  bool levelPlayed(int venue, int level) const;
  void centreOn(swtAnimation* animation, QL51::TWindow* window);
  void setLevelTexts(int index);
  void showChildren(const std::vector<QL51::TWindow*>& windows, bool show);
  // Looks the popup's widgets up beside the map and opens the popup for a
  // trophy won and not yet announced.
  void updateTrophyPopup();
  // While the new-trophy popup is up, the map's own buttons take no press:
  // a tap anywhere but on the popup does nothing.
  void takePresses(bool take);
  void restartTask();
  clsPlayer* player() const;
  // Whether the level index (a bonus entry when negative) can be played.
  bool isOpen(int index);

  gmSpindrell* mGame = nullptr;
  swtSoundManager* mSoundManager = nullptr;
  int32_t mSelectedLevel = -1;
  std::vector<swtCustomButton*> mLevelButtons;
  std::vector<swtCustomButton*> mBonusLevelButtons;
  // The level buttons by their level, null where the script has none.
  swtCustomButton* mButtonByLevel[kLevelsPerVenue] = {};
  QL51::TText* mVenueName = nullptr;
  QL51::TText* mLevelName = nullptr;
  swtCustomText* mScoreLabel = nullptr;
  swtCustomText* mScoreNumber = nullptr;
  QL51::TText* mGoalLabel = nullptr;
  swtCustomText* mGoalNumber = nullptr;
  QL51::TText* mExpertLabel = nullptr;
  swtCustomText* mExpertNumber = nullptr;
  QL51::TImage* mJudgeYes[kJudges] = {};
  QL51::TImage* mJudgeNo[kJudges] = {};
  swtCustomButton* mVenueButtons[kVenueSlots] = {};
  QL51::TImage* mVenueIndicator = nullptr;
  QL51::TImage* mVenueJudgesImage = nullptr;
  swtCustomText* mVenueJudgesText = nullptr;
  int32_t mBalloonMode = -1;
  bool mMetagameOpened = false;
  bool mRestartMusic = false;
  bool mUnlockPending = false;
  int32_t mUnlockLevel = -1;
  int32_t mUnlockDelay = 250;
  bool mUnlockHeld = false;
  // The unlock's level becomes the selection, and its select star plays.
  void showUnlockedLevel();
  swtAnimation* mSelectedStar = nullptr;
  swtAnimation* mSelectStar = nullptr;
  swtAnimation* mAppearStarNormal = nullptr;
  swtAnimation* mAppearStarExpert = nullptr;
  swtAnimation* mAppearStar = nullptr;
  swtAnimation* mTrophyFx = nullptr;
  bool mTrophyShown = false;
  // The trophy the popup announces.
  int mShownTrophy = -1;
  swtCustomButton* mNewTrophyButton = nullptr;
  QL51::TText* mNewTrophyTitle = nullptr;
  QL51::TText* mNewTrophyDesc = nullptr;
  // The map's child shown over the map, under the popup, while the popup is
  // up; null when the script has none.
  QL51::TWindow* mNewTrophyDimmer = nullptr;
  boost::shared_ptr<QL51::TClock> mClock;
  uint32_t mLastTime = 0;
  bool mStartRequested = false;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndMetaMapDynamicCreate();
