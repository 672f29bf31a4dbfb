#pragma once
// The base of the screens that show a level. It hands the window's pointer
// and key input to the game and, on every tick of its animation task, the
// milliseconds its modal window's clock advanced since the previous tick to
// the game's update. This is the only place level time is measured: while the
// task does not run (another modal lies on top) the level stands still, and
// the first tick afterwards passes on what the clock advanced meanwhile.

#include <boost/shared_ptr.hpp>

#include "zv/clock.h"
#include "zv/window.h"

class swtGame;

class swtGameWindow : public QL51::TWindow {
  ZV_CLASS_IDENTITY(swtGameWindow)

 public:
  // Focusable, so that it can take key input; no game yet.
  swtGameWindow();
  ~swtGameWindow() override;

  // Makes the window factory known and, through the application object,
  // lets window scripts create the class as "swtGameWindow". False when
  // there is no application object to register the name with.
  static bool registerClass();

  // Takes the clock of the window's animation task (its modal's clock).
  void Init(QL51::TWindowStyle& style) override;
  void PostChildrenInit(QL51::TWindowStyle& style) override;
  // The window, then the game.
  // Draws the game, unless another window hosts it.
  void Draw() override;
  void PostDraw() override;
  // Redraws, measures the clock's advance and hands it to update; keeps the
  // task running.
  bool OnTaskAnimate() override;
  // Each answers the game's answer; false without a game.
  bool OnMouseDown(QL51::TPoint point) override;
  bool OnExtendedMouseEvent(QL51::TPoint point, uint32_t event) override;
  bool OnMouseUp(QL51::TPoint point) override;
  bool OnMouseMove(QL51::TPoint point) override;
  bool OnMouseLeave() override;
  bool OnKeyDown(signed char key, unsigned int flags) override;
  bool OnKeyUp(signed char key) override;

  // The game's update with the measured milliseconds.
  virtual void update(unsigned int ms);

  swtGame* getGame() const { return game; }
  // Not owned.
  void setGame(swtGame* hosted) { game = hosted; }
  unsigned int getElapsed() const { return elapsed; }

 protected:
  boost::shared_ptr<QL51::TClock> clock;
  swtGame* game = nullptr;
  unsigned int lastTime = 0;
  unsigned int elapsed = 0;

 private:
  void takeClock();
};

QL51::TWindow* swtGameWindowDynamicCreate();
