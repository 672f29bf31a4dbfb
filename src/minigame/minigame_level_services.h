#pragma once
// What the mini-game screens ask of the level being played: scoring the
// result, telling it the mini-game closed, the level tutorial's gate on the
// finish, the clothes of the set in play, and a tutorial for the screen
// itself. The level implements it and registers itself as the current one
// for as long as it lives; without one the screens still play and score
// nothing.

#include "razu5/application/swt_string.h"

namespace QL51 {
class TWindow;
}
class clsSceneActor;
struct dtSet;

// A tutorial that runs beside a mini-game screen: each frame it may change
// the frame's milliseconds (0 while it holds the game, more to add time).
class clsMinigameTutorial {
 public:
  virtual ~clsMinigameTutorial() = default;
  virtual void onUpdate(int& ms) = 0;
  // Draws the lesson's windows once more: the screen draws its look after
  // its children, and the lesson must lie over it.
  virtual void drawOver() {}
  // A lesson window in view crosses the screen's row `y` somewhere between
  // `left` and `right` (screen pixels).
  virtual bool crossesRow(int /*y*/, int /*left*/, int /*right*/) const { return false; }
};

class clsMinigameLevel {
 public:
  virtual ~clsMinigameLevel() = default;

  // Null while no level is played.
  static clsMinigameLevel* current();
  static void setCurrent(clsMinigameLevel* level);

  // Non-zero when the event scored (its score text is then due).
  virtual int selectScoreEvent(int event, float factor, int points) = 0;
  virtual void addScoreText(int x, int y, int score, int size, swtString text, int size2) = 0;
  virtual int getLastScore() = 0;
  virtual swtString getLastScoreText() = 0;
  // The mini-game screen is closing; the level goes on by itself.
  virtual void closeMinigame() = 0;
  // The level tutorial's gate: false when the running tutorial step does
  // not wait for this mini-game to finish (the result is then dropped).
  virtual bool checkMinigameFinish(clsSceneActor* actor) = 0;
  virtual void onMinigameFinish(clsSceneActor* actor) = 0;
  // The set record of the scene in play (its clothes), null when none.
  virtual dtSet* getCurrentDataSet() = 0;
  // The screen's own tutorial from that script, owned by the caller; null
  // when it cannot be made.
  virtual clsMinigameTutorial* makeMinigameTutorial(const swtString& file, QL51::TWindow* parent) = 0;
};
