#pragma once
// What a level asks of the screen that shows it: the HUD's values, its
// buttons and the end effects. The level screen registers itself while it
// shows a level; without one (between screens, in tests of the floor) the
// level runs and shows nothing.

class clsLevelScreen {
 public:
  // The screen showing the level, null when none.
  static clsLevelScreen* current() { return sCurrent; }
  static void setCurrent(clsLevelScreen* screen) { sCurrent = screen; }

  virtual ~clsLevelScreen() {
    if (sCurrent == this) sCurrent = nullptr;
  }

  virtual void setGoalValue(int goal) = 0;
  virtual void setSceneValue(int scene) = 0;
  virtual void setSceneTotal(int total) = 0;
  virtual void setScoreValue(int score) = 0;
  virtual void updateEpisodieValue() = 0;
  virtual void setExpertMode(int expertGoal) = 0;
  virtual void setButtonsEnabled(bool enabled) = 0;
  // The floor stands still until a dialog opens over it (the goal summary):
  // its frames are kept from now on, so that the dialog's first frame shows
  // it from its picture instead of drawing it again.
  virtual void setFloorStill(bool /*still*/) {}
  virtual void setSeasonFinale() = 0;
  virtual void startFlashEffects() = 0;
  virtual void startShutdown() = 0;
  virtual void hideSkip() = 0;

 private:
  static inline clsLevelScreen* sCurrent = nullptr;
};
