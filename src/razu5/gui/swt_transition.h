#pragma once
// A window that screens place among their children to cover screen changes
// with two short cutscenes, shared by every transition window: the opening
// one plays when the screen is shown, the closing one before it is left.
// The closing one ends by running a script (typically the swap to the next
// screen), so the next screen appears only once the old one is covered.
// Lua closes the screen through the function "Close<window name>"(script,
// isFile). A close asked for while the closing cutscene already runs keeps
// its script and runs it when that cutscene ends; each window keeps one such
// script, the last asked for, so a double tap changes the screen once.
//
// A cutscene that several windows show is advanced by one of them, its
// driver, on that window's animation task. When the driver stops showing it
// (it goes, or turns to the other cutscene), another window showing it takes
// it over; when none is left the cutscene is stopped, so the next window
// that asks for it starts it afresh instead of waiting for an end that no
// task would bring.

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "razu5/cutscene/swt_cutscene.h"
#include "zv/clock.h"
#include "zv/window.h"

class swtTransition;

// The two cutscenes every transition plays, loaded on first use from
// "cutscene/csopen.xml" and "cutscene/csclose.xml", and the window driving
// each; they live until the process ends.
class anmTransition {
 public:
  static anmTransition& instance();
  // Forgets the cutscenes, so the next use loads them again (for a process
  // that shuts its renderer down and starts another).
  static void destroy();

  // The window whose animation task advances the cutscene, null while none
  // does.
  swtTransition*& driverOf(const swtCutscene& cutscene);

  swtCutscene openCutscene;
  swtCutscene closeCutscene;
  swtTransition* openDriver = nullptr;
  swtTransition* closeDriver = nullptr;

  static anmTransition* mInstance;

 private:
  anmTransition();
};

class swtTransition : public QL51::TWindow {
  ZV_CLASS_IDENTITY(swtTransition)

 public:
  swtTransition();
  ~swtTransition() override;

  // Publishes the Lua close function, then opens the screen ("open", default
  // true) or, with "FirstClose", hides the siblings and plays the closing
  // cutscene first.
  void PostChildrenInit(QL51::TWindowStyle& style) override;
  // Opens a screen waiting to open once it is on top, then draws the
  // cutscene shown over the children and notices its end.
  void PostDraw() override;
  bool OnTaskAnimate() override;
  // While a cutscene covers the screen, presses go to the parent (true
  // without one). Open, the transition covers nothing: presses are left to
  // the windows under it, so that a screen whose modal moves the keyboard
  // focus on a press does not lose a tap to it.
  bool OnMouseDown(QL51::TPoint point) override;

  // Plays the closing cutscene, then runs the script (a file when isFile);
  // an empty script runs nothing.
  void close(swtString script, bool isFile);
  void open();

  bool isOpenPending() const { return openPending; }
  // Whether a cutscene covers the screen: the opening while it plays, the
  // closing from its start until the opening takes over.
  bool isCovering() const { return playingClose || (playingOpen && playingOpen->isPlaying()); }
  bool isFirstClose() const { return firstClose; }
  swtCutscene* getPlayingOpen() const { return playingOpen; }
  swtCutscene* getPlayingClose() const { return playingClose; }
  // The script waiting for the end of the close, if any.
  bool isScriptPending() const { return scriptPending; }
  const swtString& getAfterCloseScript() const { return afterCloseScript; }
  // Whether this window's animation task advances a shared cutscene.
  bool isDriving() const;
  // Drops every reference to the shared cutscenes, which are about to go.
  void forgetCutscenes();

  // Adds (true) or removes the enabled and visible flags of every window it
  // visits but the transition.
  class clsWindowShow : public QL51::TWindowSpider {
   public:
    clsWindowShow(swtTransition* transition, bool show) : transition(transition), show(show) {}
    bool Process(QL51::TWindow* window) override;

   private:
    swtTransition* transition;
    bool show;
  };

 private:
  void finishOpen();
  void finishClose();
  void startGame();
  void showSiblings(bool show);
  void startAnimation();
  unsigned int clockTime();
  // Becomes the cutscene's driver, its task running.
  void drive(swtCutscene& cutscene);
  // Stops driving the cutscene, if this window does: a still playing
  // cutscene goes to another window showing it, or is stopped.
  void release(swtCutscene* cutscene);
  bool shows(const swtCutscene* cutscene) const { return playingOpen == cutscene || playingClose == cutscene; }

  unsigned int lastTime = 0;
  swtCutscene* playingOpen = nullptr;
  swtCutscene* playingClose = nullptr;
  swtString afterCloseScript;
  bool scriptPending = false;
  bool scriptIsFile = false;
  bool openPending = true;
  bool firstClose = false;
  swtLuaGlobals luaGlobals;
};

QL51::TWindow* swtTransitionDynamicCreate();
