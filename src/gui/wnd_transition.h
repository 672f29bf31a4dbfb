#pragma once
// The clapper transition: a child of a screen that drops the shared slate
// animation over the screen ("closing"), claps, runs a script between
// screens, and lifts the slate again ("opening") when its screen is on top.
// While the slate moves every button of the screen is inert. It publishes
// "Close" + its name, bound to its close; a close asked for while the slate
// moves is kept and runs when the move ends.

#include <map>

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_string.h"
#include "zv/str.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
}

class swtAnimation;

// The one slate animation every clapper transition shows.
class clsAnimTransition {
 public:
  static clsAnimTransition* mInstance;
  static clsAnimTransition* instance();

  clsAnimTransition();
  virtual ~clsAnimTransition();
  clsAnimTransition(const clsAnimTransition&) = delete;
  clsAnimTransition& operator=(const clsAnimTransition&) = delete;

  // Null when the slate's file or its two clips are missing.
  swtAnimation* getAnimation() const { return mAnimation; }

 private:
  swtAnimation* mAnimation = nullptr;
};

// Makes every custom button below a window (but not the one skipped, nor
// buttons inside buttons) accept presses or not.
class clsCustomButtonSpider : public QL51::TWindowSpider {
 public:
  clsCustomButtonSpider(QL51::TWindow* skip, bool value) : mSkip(skip), mValue(value) {}
  bool Process(QL51::TWindow* window) override;
  // Visits the siblings of a transition (its parent's children but itself).
  static void visitSiblings(QL51::TWindow* transition, bool value);

 private:
  QL51::TWindow* mSkip;
  bool mValue;
};

class wndTransition : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndTransition)

 public:
  // Shows or hides the windows it visits (but not the one skipped).
  class clsWindowShow : public QL51::TWindowSpider {
   public:
    clsWindowShow(QL51::TWindow* skip, bool show) : mSkip(skip), mShow(show) {}
    bool Process(QL51::TWindow* window) override;

   private:
    QL51::TWindow* mSkip;
    bool mShow;
  };

  // The next opening or closing of any clapper completes without its
  // animation; each clears itself when that move completes.
  static bool disableOpenOnce;
  static bool disableCloseOnce;
  // The live transition bound under each close function's name.
  static std::map<swtString, wndTransition*> functionsRegistered;

  wndTransition();
  ~wndTransition() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void PostDraw() override;
  bool OnTaskAnimate() override;

  void close(QL51::str script, bool isFile);
  void open();
  void finishOpen();
  void finishClose();
  void setButtonsEnabled(bool value);
  void windowShow(bool show);
  void verifyFunctionRegistered(const swtString& name);

  bool isClosed() const { return mClosed; }
  bool isSlateShown() const { return mSlateShown; }
  bool isMoving() const { return mOpening || mClosing; }
  bool hasPendingClose() const { return mPendingClose; }

 private:
  // Starts the move's animation task and marks the slate shown.
  void startMove();
  // The shared slate when it is free to move; null when it is missing.
  swtAnimation* sharedSlate(bool* busy) const;
  // A close kept while the slate moved, started once it is free.
  bool runPendingClose();

  unsigned mLastTime = 0;
  swtAnimation* mSlate = nullptr;
  bool mOpenAtStart = true;
  QL51::str mScript;
  bool mHasScript = false;
  bool mScriptIsFile = false;
  bool mClosed = true;
  bool mFirstClose = false;
  bool mSlateShown = true;
  bool mOpening = false;
  bool mClosing = false;
  bool mScriptRan = false;
  bool mPendingClose = false;
  QL51::str mPendingScript;
  bool mPendingIsFile = false;
  swtString mFunctionName;
  boost::shared_ptr<QL51::TClock> mClock;
};

QL51::TWindow* wndTransitionDynamicCreate();
