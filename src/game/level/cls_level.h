#pragma once
// The story level (least form until the level itself lands): a level object
// the game's flows can make, own and delete, which clears the game object's
// result block and takes the level's goals when made; the names of the
// tutorial scripts of its first-time hints, which the game data fills; and
// the getters the score cards read. Those read the game object, never the
// level object, so they answer also after the level object is deleted
// (which happens before the score card opens).

#include "razu5/application/swt_string.h"
#include "razu5/game/swt_game_level.h"

class wndGame;

class gmSpindrell;
struct dtLevel;

class clsLevel : public swtGameLevel {
 public:
  clsLevel(gmSpindrell* game, int levelIndex, bool storeMode);
  ~clsLevel() override;

  int getLevelIndex() const { return mLevelIndex; }

  // The record of the level being played (the game object's level index in
  // the current location); null when there is no game or no such level.
  static dtLevel* getDataLevel();
  // The value the judge of that id compares, from the game object's result
  // block; 0 for an unknown judge or without a game.
  static int getJudgeValue(int judgeId);
  // How many of the cook, hair and makeup helpers the level had.
  static int getHelpersCount();

  static swtString tutorialGarbage;
  static swtString tutorialHandsFull;
  static swtString tutorialHalfHeart;
  static swtString tutorialOnion;
  static swtString tutorialMinigame;

 protected:
  gmSpindrell* mGame;
  int mLevelIndex;

  // ---- Least form of what the level screens ask of the level; the level
  // replaces this block with its own.
 public:
  // Starts the level on its screen: the HUD, the goal, the slates, the
  // buttons off until the goal summary opens.
  void onStart() override;
  // Level time: the goal summary opens after 1000 ms of it.
  void update(int ms) override;
  // Escape opens the pause dialog once 2000 ms are played, while the game
  // state "pause" reads "0".
  bool onKeyDown(char key, unsigned int flags) override;
  // Pausing (the application went inactive) opens the pause dialog while
  // the game state "pause" reads "0".
  void onPause(bool paused) override;
  // The player opened the pause menu.
  virtual void onMenuPause() {}
  virtual void updateHud();

 protected:
  wndGame* mGameWindow = nullptr;
  int mGoalSummaryTimer = 0;
  int mPlayTime = 0;
};

// ---- Least form (the level replaces it): the level's side of its screens.

#include "game/gm_spindrell.h"
#include "gui/wnd_game.h"
#include "razu5/application/swt_application.h"
#include "zv/game_state.h"

inline void clsLevel::updateHud() {
  if (!mGameWindow || !mGame) return;
  mGameWindow->setScoreValue(mGame->getLevelResult().score);
  mGameWindow->updateEpisodieValue();
}

inline void clsLevel::onStart() {
  swtGameLevel::onStart();
  mGameWindow = mGame && mGame->hostWindow ? mGame->hostWindow->GetCast<wndGame>() : nullptr;
  updateHud();
  const dtLevel* record = getDataLevel();
  if (mGameWindow) {
    mGameWindow->setGoalValue(mGame->getLevelResult().goal);
    mGameWindow->setSceneValue(0);
    mGameWindow->setSceneTotal(record ? static_cast<int>(record->scenes.size()) : 0);
    mGameWindow->enableButtons(false);
  }
  mGoalSummaryTimer = 1000;
}

inline void clsLevel::update(int ms) {
  mPlayTime += ms;
  if (mGoalSummaryTimer > 0) {
    mGoalSummaryTimer -= ms;
    if (mGoalSummaryTimer <= 0) {
      mGoalSummaryTimer = 0;
      if (swtApplication::mInstance) swtApplication::mInstance->doScript("DoModal('scripts/goal_summary.lua');");
      if (mGameWindow) mGameWindow->enableButtons(true);
    }
  }
}

inline bool clsLevel::onKeyDown(char key, unsigned int) {
  if (key == 27 && mPlayTime > 2000 && swtApplication::mInstance &&
      swtApplication::mInstance->getGameState(QL51::TGameState::kPause) == "0") {
    swtApplication::mInstance->doScript("DoModal('scripts/pause.lua');");
  }
  return false;
}

inline void clsLevel::onPause(bool paused) {
  swtGameLevel::onPause(paused);
  if (paused && swtApplication::mInstance &&
      swtApplication::mInstance->getGameState(QL51::TGameState::kPause) == "0") {
    swtApplication::mInstance->doScript("DoModal('scripts/pause.lua');");
  }
}
