#pragma once
// The base of the game object. It holds the current level and, by default,
// hands it pause, start, quit, input, updates and drawing; the derived game
// owns the level object and keeps `level` pointing at it (null between
// levels), so clearing the pointer stops input, update and drawing at once.

namespace QL51 {
class TWindow;
}

class swtGameLevel;

class swtGame {
 public:
  virtual ~swtGame();

  virtual void onPause(bool paused);
  virtual void onStart();
  virtual void onEnd() {}
  virtual void onLevelStart() {}
  virtual void onLevelEnd() {}
  virtual void onCreateLevel() = 0;
  // Lets the level quit, then asks the engine to end the process.
  virtual void onQuit();
  virtual void onNextLevel() {}

  // Each answers the level's answer; false without a level.
  virtual bool onKeyDown(char key, unsigned int flags);
  virtual bool onKeyUp(char key);
  virtual bool onMouseDown(int x, int y);
  virtual bool onExtendedMouseEvent(int x, int y, int event);
  virtual bool onMouseUp(int x, int y);
  virtual bool onMouseMove(int x, int y);
  virtual bool onMouseLeave();

  // The level's actors and then the level itself, unless it is paused.
  virtual void update(int ms);
  // The level in a 2D block, paused or not.
  virtual void render();

  virtual void saveData() {}
  virtual void loadData() {}
  virtual void loadGameSettings(const char* fileName);

  // The level screen that shows the game, registered by that screen; level
  // objects attach their own windows to it.
  QL51::TWindow* hostWindow = nullptr;
  swtGameLevel* level = nullptr;
};
