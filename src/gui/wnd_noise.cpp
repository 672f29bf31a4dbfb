#include "gui/wnd_noise.h"

#include "gui/screen_services.h"
#include "zv/image_window.h"
#include "zv/number_conversion.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(wndNoise, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndNoiseDynamicCreate))

QL51::TWindow* wndNoiseDynamicCreate() { return new wndNoise(); }

namespace {

const char kScreen[] = "wndNoise";

void Show(QL51::TWindow* window, bool visible) {
  if (window) window->SetFlag(QL51::TWindow::kVisible, visible);
}

}  // namespace

wndNoise::wndNoise() {}

wndNoise::~wndNoise() { mClock.reset(); }

void wndNoise::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  // A value that is no integer in range counts as none.
  mFrames = 0;
  mFrameTime = 0;
  QL51::TruncateToInteger(style.GetNumber("frames", 0), &mFrames);
  QL51::TruncateToInteger(style.GetNumber("frametime", 0), &mFrameTime);
  mNoise1 = wndFindChild<QL51::TImage>(this, kScreen, "bmpNoise01");
  mNoise2 = wndFindChild<QL51::TImage>(this, kScreen, "bmpNoise02");
  mControlOn = wndFindChild<QL51::TImage>(this, kScreen, "bmpControlOn");
  mControlOff = wndFindChild<QL51::TImage>(this, kScreen, "bmpControlOff");
  mClock = wndAnimationClock(this);
  play();
}

void wndNoise::play() {
  Show(mNoise1, true);
  Show(mNoise2, false);
  Show(mControlOff, false);
  Show(mControlOn, true);
  mShown = mNoise1;
  mFrame = 0;
  mLastFrameTime = static_cast<int>(wndClockTime(mClock));
  mPlaying = true;
}

void wndNoise::hideControlOff() { Show(mControlOff, false); }

bool wndNoise::OnTaskAnimate() {
  wndInvalidateScreen();
  // Without a frame time there is no rhythm to keep: the first noise image
  // stays.
  if (mFrameTime <= 0) return true;
  const int now = static_cast<int>(wndClockTime(mClock));
  while (mPlaying && mFrame <= mFrames && now - mLastFrameTime >= mFrameTime) {
    ++mFrame;
    // A steady rhythm: the next frame is due one frame time from now.
    mLastFrameTime = now;
    if (mFrame < mFrames) {
      Show(mShown, false);
      mShown = mShown == mNoise1 ? mNoise2 : mNoise1;
      Show(mShown, true);
    } else {
      Show(mNoise1, false);
      Show(mNoise2, false);
      Show(mControlOn, false);
      Show(mControlOff, true);
      if (mEnableContainer) mEnableContainer(true);
      mPlaying = false;
    }
  }
  return true;
}
