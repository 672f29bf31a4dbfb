#pragma once
// The level screen, which "scripts/game.lua" builds over a level the game
// has made: it hosts the game object (the window hands the game each
// frame's milliseconds on its modal's clock, its pointer and key input, and
// draws the level under the HUD), keeps the HUD the level asks it to show
// (episode, score, goal, the eight scene slates, the buttons, the time bar
// of bonus levels), slides the season-finale banner in, and plays the
// level's end effects over everything. It is the only producer of level
// time: while another modal lies on top its clock stands still.
//
// A HUD child the script lacks is named in a warning line once, and every
// operation that would use it passes it over.

#include <vector>

#include "game/level/level_screen.h"
#include "razu5/game/swt_game_window.h"

namespace QL51 {
class TImage;
}

class clsObject;
class swtAnimation;
class swtAssetManager;
class swtCustomButton;
class swtCustomText;

class wndGame : public swtGameWindow, public clsLevelScreen {
  ZV_CLASS_IDENTITY(wndGame)

 public:
  static const int kSlateCount = 8;
  // How long the season-finale banner slides, in ms.
  static const int kSeasonFinaleSlideMs = 2000;
  // How long the season-finale banner stays down before it goes back up.
  static const int kSeasonFinaleStayMs = 3000;

  // Hosts the application's current game.
  wndGame();
  ~wndGame() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void PostDraw() override;
  bool OnTaskAnimate() override;

  // ---- What the level asks of its screen
  void setScoreValue(int value) override;
  void setGoalValue(int value) override;
  void setExpertMode(int value) override;
  // Shows slates 1 to n (all eight from 8 on), hides the others.
  void setSceneTotal(int total) override;
  // The slate before scene n turns complete, scene n's slate is selected;
  // the top slate reads n.
  void setSceneValue(int scene) override;
  void setSeasonFinale() override;
  void updateEpisodieValue() override;
  // The bonus level's time bar at that share (held to 0 .. 1).
  void updateBonusTimer(float share);
  void enableButtons(bool on);
  void setButtonsEnabled(bool on) override { enableButtons(on); }
  void setFloorStill(bool still) override;
  void hideButtons();
  void hideSkip() override;
  // Hides the end game's credits window, which the script adds beside the
  // screen, and the shade under it ("bmpCreditsShade").
  void hideCredits();
  void endGameMode();
  void startFlashEffects() override;
  void startShutdown() override;

  // ---- What tests and the level read back
  bool effectsStarted() const { return mEffectsStarted; }
  const std::vector<swtAnimation*>& effects() const { return mEffects; }
  clsObject* veil() const { return mVeil; }
  swtAnimation* bonusTimer() const { return mBonusTimer; }
  int seasonFinaleTime() const { return mSeasonFinaleTime; }
  int goalValue() const { return mGoalValue; }
  bool expertMode() const { return mExpertMode; }
  // In expert mode with the score at or above the expert goal.
  bool expertGoalMet() const;

 private:
  void findChildren();
  void hideSlatesForBonusLevel();
  // The veil of both end effects, half black over the whole screen.
  void makeVeil();

  swtAssetManager* mAssetManager;
  swtCustomText* mEpisodeText = nullptr;
  QL51::TImage* mSlateImages[kSlateCount] = {};
  QL51::TImage* mSlateTopImage = nullptr;
  swtCustomText* mSlateTexts[kSlateCount] = {};
  swtCustomText* mSlateTopText = nullptr;
  swtCustomText* mScoreText = nullptr;
  swtCustomText* mGoalText = nullptr;
  swtCustomButton* mPauseButton = nullptr;
  swtCustomButton* mSkipButton = nullptr;
  swtAnimation* mBonusTimer = nullptr;
  QL51::TImage* mSeasonFinaleImage = nullptr;
  int mSeasonFinaleTime = 0;
  // Once down: ms left of its stay, then of its way back up (0 when idle).
  int mSeasonFinaleStay = 0;
  int mSeasonFinaleLeave = 0;
  int mSeasonFinaleX = 0;
  int mSeasonFinaleY = 0;
  clsObject* mVeil = nullptr;
  std::vector<swtAnimation*> mEffects;
  bool mEffectsStarted = false;
  bool mExpertMode = false;
  int mGoalValue = 0;
  // The score last shown: the bar says the expert goal is met while it
  // stands at or above it.
  int mScoreValue = 0;
};

QL51::TWindow* wndGameDynamicCreate();
