#pragma once
// The base of every playable level: started and paused flags and the level's
// actors. A level is made paused and not started; onStart starts it. The
// game does not update a paused level but still draws it.

#include "razu5/game/swt_actor_list.h"

class swtAssetManager;
class swtSoundManager;

class swtGameLevel {
 public:
  // Takes the application's catalogue and sound manager, when there is an
  // application.
  swtGameLevel();
  // Frees the actors before the list goes.
  virtual ~swtGameLevel();
  swtGameLevel(const swtGameLevel&) = delete;
  swtGameLevel& operator=(const swtGameLevel&) = delete;

  virtual void onStart();
  virtual void onPause(bool paused) { this->paused = paused; }
  virtual void onQuit() {}
  virtual void onNextLevel() {}
  virtual void onEnd() {}

  // Input is not handled unless a level says so.
  virtual bool onKeyDown(char, unsigned int) { return false; }
  virtual bool onKeyUp(char) { return false; }
  virtual bool onMouseDown(int, int) { return false; }
  virtual bool onExtendedMouseEvent(int, int, int) { return false; }
  virtual bool onMouseUp(int, int) { return false; }
  virtual bool onMouseMove(int, int) { return false; }
  virtual bool onMouseLeave() { return false; }

  virtual void preRender() {}
  virtual void postRender() {}
  virtual void renderLevel();
  virtual void update(int ms) = 0;
  // The actors, unless paused.
  virtual void updateLevel(int ms);
  virtual bool isStarted() { return started; }
  virtual bool isPaused() { return paused; }

 protected:
  bool started = false;
  bool paused = true;
  swtActorList* actors;
  // The application's; not owned.
  swtAssetManager* assets = nullptr;
  swtSoundManager* sounds = nullptr;
};
