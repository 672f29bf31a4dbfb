/*
 * Covers a screen with a fading image, runs a script under the full cover and fades the image away
 * again. One task, started in PostChildrenInit(), drives it all: while mState is 1 it moves the
 * alpha, and at the end it sets 2 and calls onFadeEnd(), which runs the script and queues the fade
 * out in mPendingFade. Queued fades and kept closes are taken up on later ticks.
 */
#include "gui/wnd_transition_fade.h"

#include "gui/screen_services.h"
#include "gui/transition_functions.h"
#include "gui/wnd_transition.h"
#include "zv/diagnostic.h"
#include "zv/image_window.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(wndTransitionFade, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndTransitionFadeDynamicCreate))

QL51::TWindow* wndTransitionFadeDynamicCreate() { return new wndTransitionFade(); }

std::map<swtString, wndTransitionFade*> wndTransitionFade::functionsRegistered;

wndTransitionFade::wndTransitionFade() = default;

wndTransitionFade::~wndTransitionFade() { wndUnpublishClose(functionsRegistered, mFunctionName, this); }

void wndTransitionFade::verifyFunctionRegistered(const swtString& name) {
  wndUnpublishClose(functionsRegistered, name, static_cast<const wndTransitionFade*>(nullptr));
}

void wndTransitionFade::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  mFunctionName = QL51::str::getFormatted("Close%s", GetName());
  wndPublishClose(functionsRegistered, mFunctionName, this, &wndTransitionFade::closeFadeScript);
  mOpenAtStart = style.GetBool("open", false);
  mSpeed = static_cast<float>(style.GetNumber("speed", 3.0));
  // Written as a negated range so that NaN, which fails every comparison, is refused along with
  // zero, negative and huge speeds.
  if (!(mSpeed > 0.0f && mSpeed < 1.0e6f)) {
    // A fade that never ends would leave the screen's buttons inert.
    QL51::zvWriteWarning(QL51::str::getFormatted("%s: fade speed %f is not a positive number; 3 is used", GetName(),
                                                 static_cast<double>(mSpeed)));
    mSpeed = 3.0f;
  }
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
  StartWindowAnimation(32, QL51::TAnimTask::kRepeatFromRun);
  swtApplication* application = swtApplication::mInstance;
  mBackground = application ? application->getChild<QL51::TImage>(this, "bmpBackground", 1) : nullptr;
  if (mOpenAtStart) {
    startFade(FADE_OUT, mSpeed);
  } else if (mBackground) {
    mBackground->SetAlpha(0.0f);
  }
}

float wndTransitionFade::getAlpha() const { return mBackground ? mBackground->GetAlpha() : 0.0f; }

// The image keeps its present alpha and fades on from there. A type other than in or out changes
// the speed and nothing else.
void wndTransitionFade::startFade(eFadeType type, float speed) {
  mSpeed = speed;
  if (type == FADE_IN) {
    mDirection = 1;
  } else if (type == FADE_OUT) {
    mDirection = -1;
  } else {
    return;
  }
  setButtonsEnabled(false);
  mState = 1;
}

void wndTransitionFade::closeFadeScript(QL51::str script) {
  if (mState == 1) {
    // Kept: it runs once the fade under way has ended.
    mPendingClose = true;
    // A later request during the same fade replaces this one.
    mPendingScript = script;
    return;
  }
  mScript = script;
  startFade(FADE_IN, mSpeed);
}

bool wndTransitionFade::OnTaskAnimate() {
  wndInvalidateScreen();
  const unsigned now = wndClockTime(mClock);
  const float elapsed = static_cast<float>(now - mLastTime);
  mLastTime = now;
  if (mState == 1) {
    // Without an image the fade ends on this tick, so the script still runs and the buttons still
    // come back.
    bool ended = true;
    float final = mDirection == 1 ? 1.0f : 0.0f;
    if (mBackground) {
      // Speed is alpha per second: at 3, a 32 ms tick adds 0.096, so a full fade takes about a
      // third of a second, or 11 ticks.
      const float alpha = mBackground->GetAlpha() + (elapsed / 1000.0f) * mSpeed * static_cast<float>(mDirection);
      if (mDirection == 1 && alpha >= 1.0f) {
        mBackground->SetAlpha(1.0f);
      } else if (mDirection == -1 && alpha <= 0.0f) {
        mBackground->SetAlpha(0.0f);
      } else {
        mBackground->SetAlpha(alpha);
        ended = false;
      }
    }
    if (ended) {
      // Set before onFadeEnd(), so that a close asked for by its script starts a fade instead of
      // being kept.
      mState = 2;
      onFadeEnd(final == 1.0f ? FADE_IN : FADE_OUT);
    }
    return true;
  }
  // The queued fade out goes before a kept close, so a close asked for during a fade in waits
  // until the cover has come off.
  if (mState == 2 && mPendingFade != FADE_NONE) {
    const eFadeType pending = mPendingFade;
    mPendingFade = FADE_NONE;
    startFade(pending, mSpeed);
  } else if (mPendingClose) {
    mPendingClose = false;
    closeFadeScript(mPendingScript);
  }
  return true;
}

void wndTransitionFade::onFadeEnd(eFadeType type) {
  if (type == FADE_IN) {
    // The cover comes off again after the script, and also without one,
    // so that an empty close never leaves the screen covered and inert.
    mPendingFade = FADE_OUT;
    if (!mScript.empty()) wndDoScript(mScript);
  } else {
    // Not done after a fade in: the buttons stay inert through the script and the fade out.
    setButtonsEnabled(true);
  }
}

void wndTransitionFade::setButtonsEnabled(bool value) { clsCustomButtonSpider::visitSiblings(this, value); }
