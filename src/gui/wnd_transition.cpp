/*
 * Moves a shared slate over a screen and off it again on a polled animation task. close() and
 * open() choose a clip and go through startMove(); OnTaskAnimate() then advances the slate until
 * the clip stops and hands over to finishClose() or finishOpen(). Because the slate is shared, a
 * close asked for while it plays is kept and retried by the task, whereas an open is dropped and
 * PostDraw() may ask again while the screen is the top modal window.
 */
#include "gui/wnd_transition.h"

#include "gui/screen_services.h"
#include "gui/transition_functions.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/math/units.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/renderer.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(wndTransition, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndTransitionDynamicCreate))

QL51::TWindow* wndTransitionDynamicCreate() { return new wndTransition(); }

namespace {

const char kCloseClip[] = "Animation_1";
const char kOpenClip[] = "Animation_2";
const int kMoveStepMs = 33;

}  // namespace

// ---- The shared slate

clsAnimTransition* clsAnimTransition::mInstance = nullptr;

clsAnimTransition* clsAnimTransition::instance() {
  if (!mInstance) mInstance = new clsAnimTransition();
  return mInstance;
}

clsAnimTransition::clsAnimTransition() {
  swtAnimation* slate = new swtAnimation(swtString("animfx/slate_big/slate_big.anibin"));
  // A slate without its two clips would play for ever: the moves then go
  // without it.
  if (slate->getAnimationIndex(kCloseClip) < 0 || slate->getAnimationIndex(kOpenClip) < 0) {
    // mAnimation stays null, so a move then ends on its first task tick, when mClosing or mOpening
    // alone counts as done.
    delete slate;
    return;
  }
  // The middle of the 800 by 600 game-unit screen.
  slate->setPosition(TGameUnitf(400), TGameUnitf(300));
  mAnimation = slate;
}

clsAnimTransition::~clsAnimTransition() { delete mAnimation; }

// ---- Visitors

bool clsCustomButtonSpider::Process(QL51::TWindow* window) {
  if (window == mSkip) return true;
  if (swtCustomButton* button = window->GetCast<swtCustomButton>()) {
    button->setAcceptPress(mValue);
  } else {
    // The search goes down only through windows that are not buttons. Nothing needs skipping
    // below, as the transition itself is a direct child of the window visited first.
    clsCustomButtonSpider children(nullptr, mValue);
    window->ForEachChild(children);
  }
  return true;
}

void clsCustomButtonSpider::visitSiblings(QL51::TWindow* transition, bool value) {
  if (QL51::TWindow* parent = transition->GetParent()) {
    clsCustomButtonSpider spider(transition, value);
    parent->ForEachChild(spider);
  }
}

bool wndTransition::clsWindowShow::Process(QL51::TWindow* window) {
  if (window != mSkip) window->SetFlag(kEnabled | kVisible, mShow);
  return true;
}

// ---- The clapper

bool wndTransition::disableOpenOnce = false;
bool wndTransition::disableCloseOnce = false;
std::map<swtString, wndTransition*> wndTransition::functionsRegistered;

wndTransition::wndTransition() = default;

wndTransition::~wndTransition() { wndUnpublishClose(functionsRegistered, mFunctionName, this); }

void wndTransition::verifyFunctionRegistered(const swtString& name) {
  wndUnpublishClose(functionsRegistered, name, static_cast<const wndTransition*>(nullptr));
}

void wndTransition::PostChildrenInit(QL51::TWindowStyle& style) {
  // The name is kept because the destructor must withdraw the binding under the same key.
  mFunctionName = QL51::str::getFormatted("Close%s", GetName());
  wndPublishClose(functionsRegistered, mFunctionName, this, &wndTransition::close);
  QL51::TWindow::PostChildrenInit(style);
  mOpenAtStart = style.GetBool("open", true);
  mFirstClose = style.GetBool("FirstClose", false);
  // A first close hides the siblings and runs the closing move without a script; finishClose()
  // then shows them and opens. The flag lasts until finishOpen().
  if (mFirstClose) {
    windowShow(false);
    close("", false);
  } else if (mOpenAtStart) {
    open();
  } else {
    // With mClosed left true, PostDraw() would open the screen by itself.
    mClosed = false;
    mSlateShown = false;
  }
}

swtAnimation* wndTransition::sharedSlate(bool* busy) const {
  swtAnimation* slate = clsAnimTransition::instance()->getAnimation();
  *busy = slate && slate->isPlaying();
  return slate;
}

void wndTransition::startMove() {
  // Only finishOpen() turns the buttons on again, so they stay inert after a close until an
  // opening has ended.
  setButtonsEnabled(false);
  mClosed = false;
  mClock = wndAnimationClock(this);
  // Read afresh for each move, or the first tick would advance the clip by all the time spent
  // idle.
  mLastTime = wndClockTime(mClock);
  StartWindowAnimation(kMoveStepMs, QL51::TAnimTask::kRepeatFromRun);
  mSlateShown = true;
}

void wndTransition::close(QL51::str script, bool isFile) {
  bool busy = false;
  swtAnimation* slate = sharedSlate(&busy);
  if (busy || mOpening || mClosing) {
    // Kept, not dropped: it runs when the move under way has ended. The
    // task polls for that, also when another clapper holds the slate.
    mPendingClose = true;
    // Only one close is held: a second request during the same move replaces the first.
    mPendingScript = script;
    mPendingIsFile = isFile;
    mClock = wndAnimationClock(this);
    StartWindowAnimation(kMoveStepMs, QL51::TAnimTask::kRepeatFromRun);
    return;
  }
  mScript = script;
  mScriptIsFile = isFile;
  mClosing = true;
  // With no slate the clip is left out and the move ends on the next tick. The flag is only read
  // here; finishClose() clears it.
  mSlate = disableCloseOnce ? nullptr : slate;
  if (mSlate) {
    mSlate->setCurrentAnimation(swtString(kCloseClip));
    mSlate->setCurrentFrame(0);
    mSlate->play(false);
  }
  mHasScript = !script.empty();
  startMove();
}

void wndTransition::open() {
  bool busy = false;
  swtAnimation* slate = sharedSlate(&busy);
  if (busy) return;
  mOpening = true;
  mSlate = disableOpenOnce ? nullptr : slate;
  if (mSlate) {
    mSlate->setCurrentAnimation(swtString(kOpenClip));
    mSlate->setCurrentFrame(0);
    mSlate->play(false);
  }
  startMove();
}

bool wndTransition::runPendingClose() {
  bool busy = false;
  sharedSlate(&busy);
  // These are the conditions under which close() would keep the request again, so past this line
  // it starts at once.
  if (!mPendingClose || busy || mOpening || mClosing) return false;
  mPendingClose = false;
  close(mPendingScript, mPendingIsFile);
  return true;
}

bool wndTransition::OnTaskAnimate() {
  wndInvalidateScreen();
  const unsigned now = wndClockTime(mClock);
  // The clip advances by measured time, not by the nominal 33 ms step, so a late tick does not
  // slow it down.
  if (mSlate) mSlate->update(static_cast<int>(now - mLastTime));
  mLastTime = now;
  if (!mOpening && !mClosing) {
    // Only a kept close keeps the task alive between moves.
    if (runPendingClose()) return true;
    return mPendingClose;
  }
  // A stopped slate does not tell which move ended, so the clip's name must match too. Without a
  // slate the move's own flag decides.
  const bool closedDone =
      mSlate ? !mSlate->isPlaying() && mSlate->getCurrentAnimationName() == kCloseClip : mClosing;
  if (closedDone) {
    finishClose();
    mSlateShown = true;
    return runPendingClose() || mPendingClose;
  }
  const bool openedDone = mSlate ? !mSlate->isPlaying() && mSlate->getCurrentAnimationName() == kOpenClip : mOpening;
  if (openedDone) {
    finishOpen();
    mSlateShown = false;
    return runPendingClose() || mPendingClose;
  }
  return true;
}

void wndTransition::finishClose() {
  if (swtApplication* application = swtApplication::mInstance) {
    if (swtSoundManager* sounds = application->getSoundManager()) sounds->play("snd_transition_clapper", false);
  }
  mClosed = true;
  mClosing = false;
  disableCloseOnce = false;
  if (!mFirstClose) {
    if (mHasScript) {
      // The flags first: the script may replace this screen.
      mScriptRan = true;
      mHasScript = false;
      // Run from a copy: mClosing is already false, so a close() called by the script can start at
      // once and overwrite mScript.
      const QL51::str script = mScript;
      if (swtApplication* application = swtApplication::mInstance) {
        if (mScriptIsFile) {
          application->runScript(script);
        } else {
          application->doScript(script);
        }
      }
    }
  } else {
    // The siblings hidden in PostChildrenInit() come back only now that the closing move is over,
    // just before the slate lifts.
    windowShow(true);
    open();
  }
}

void wndTransition::finishOpen() {
  mClosed = false;
  disableOpenOnce = false;
  mOpening = false;
  setButtonsEnabled(true);
  mFirstClose = false;
  if (QL51::TWindow* parent = GetParent()) {
    if (QL51::TWindow* loading = parent->GetChildWindow("wndLoading", -1)) {
      loading->SendWindowMessage(new QL51::TMessage(1001, "FinishOpenTransition", nullptr));
    }
  }
}

void wndTransition::PostDraw() {
  if (!mSlateShown) return;
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  QL51::TWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
  if (top && top == GetParent()) {
    // After a close has run its script, mScriptRan keeps the slate down while this screen is still
    // on top. Once another window is the top modal one the flag is cleared below, so when this
    // screen returns to the top it opens by itself.
    if (mClosed && !mScriptRan && !mOpening && !mClosing) open();
  } else {
    mScriptRan = false;
  }
  QL51::TWindow::PostDraw();
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  if (!renderer || !mSlate) return;
  const bool opened = renderer->Begin2d();
  // Drawn after the base call, so the slate lies over what that drew.
  mSlate->render();
  if (opened) renderer->End2d();
}

void wndTransition::setButtonsEnabled(bool value) { clsCustomButtonSpider::visitSiblings(this, value); }

void wndTransition::windowShow(bool show) {
  if (QL51::TWindow* parent = GetParent()) {
    clsWindowShow spider(this, show);
    parent->ForEachChild(spider);
  }
}
