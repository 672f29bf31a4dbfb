#pragma once
// The closing scene after the last location: the cast idles on the floor
// while the credits roll over it, actors now and then ask for a drink, food
// or an onion, and the helper cook (when the level has one) serves them on
// the player's taps. When the credits are over (or skipped) a finale shows
// the cast in each of the nine roles; then the game's end flow takes over.
// Nothing is scored and nothing can be lost.
//
// The level hands over to the game exactly once: the finale's last step (or
// a second press of the skip button) asks for the end flow and from then on
// the level stands still until the game removes it, outside its update.

#include "game/level/cls_level.h"
#include "gui/tap_pace.h"
#include "razu5/application/swt_lua_globals.h"
#include "zv/tap_guard.h"

class wndCredits;

class clsEndGameLevel : public clsLevel {
 public:
  static constexpr int kAskInterval = 8000;
  static constexpr int kCreditsEndDelay = 5000;
  static constexpr int kRoles = 9;
  // The floor time the onion's lesson leaves the player to do what it says
  // (read it, send the cook to the onion box and on to the actor).
  static constexpr int kLessonTimeNeeded = 8000;

  explicit clsEndGameLevel(gmSpindrell* game);
  ~clsEndGameLevel() override;

  void onStart() override;
  void update(int ms) override;
  bool onKeyDown(char key, unsigned int flags) override;
  bool onMouseDown(int x, int y) override;
  bool onMouseUp(int x, int y) override;
  bool onMouseMove(int x, int y) override;
  bool onExtendedMouseEvent(int x, int y, int kind) override;
  void postRender() override;
  // An actor asks for an onion: the lesson on onions, when there is time.
  void onActorOnion() override;
  // Nothing is scored here, so no score text appears.
  void addText(int, int, swtString, int) override {}
  void addScoreText(int, int, int, int, swtString, int) override {}

  // The skip button: during the credits it starts the finale, during the
  // finale it ends the level.
  void skipEndGameLevel();
  // The skip button as tapped: a double tap on Finish ends the credits and
  // shows the finale, and does not end it too.
  void skipTapped();
  // One step of the cook's queue of tapped targets, while he is idle
  // (cls_end_game_level_cook.cpp).
  void updateHelperCook();

  // Always true: the level screen's script asks it to add the credits.
  bool isEndGame() const { return true; }
  bool isFinale() const { return mFinale; }
  int getFinaleStep() const { return mFinaleStep; }
  int getAskTimer() const { return mAskTimer; }
  int getCreditsEndTimer() const { return mCreditsEndTimer; }
  bool isEndRequested() const { return mEndRequested; }
  swtAnimation* getFinaleAnimation() const { return mFinaleAnim; }
  wndCredits* getCredits() const { return mCredits; }
  // The milliseconds left before the finale comes by itself: the credits
  // still to roll and the pause after them; -1 while it never comes by
  // itself (no credits, or credits that loop).
  int timeLeftOnFloor() const;

 protected:
  QL51::TWindow* lessonWindow() override;

 private:
  // The credits window beside the level screen, null while there is none.
  void findCredits();
  void updateCredits(int ms);
  void updateFinale(int ms);
  void presentRole(int step);
  void askForRefreshment();
  // The cook's work at a target he has reached; false keeps the action.
  bool cookActOn(ACTION* action);
  // Takes an item lying at its place in two passes; false keeps the action.
  bool cookPickUp(ACTION* action, clsObject* item);
  // The first actor, else garbage can, else maker under the point.
  clsObject* cookTargetAt(int x, int y);

  int mAskTimer = kAskInterval;
  swtAnimation* mFinaleAnim = nullptr;
  bool mFinale = false;
  int mFinaleStep = 0;
  wndCredits* mCredits = nullptr;
  int mCreditsEndTimer = kCreditsEndDelay;
  // The end flow was asked for; the level does nothing more.
  bool mEndRequested = false;
  // A player's double tap: the finale counts as seen only once it has
  // been on screen for that long.
  wndTapPace mSkipTaps{QL51::TTapGuard::kDoubleTapMs};
  swtLuaGlobals mLuaGlobals;
};
