#include "gui/wnd_noise.h"

#include "gui/screen_services.h"
#include "zv/image_window.h"
#include "zv/number_conversion.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(wndNoise, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndNoiseDynamicCreate))

QL51::TWindow* wndNoiseDynamicCreate() { return new wndNoise(); }

namespace {

const char kNoiseScreen[] = "wndNoise";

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
  mNoise1 = wndFindChild<QL51::TImage>(this, kNoiseScreen, "bmpNoise01");
  mNoise2 = wndFindChild<QL51::TImage>(this, kNoiseScreen, "bmpNoise02");
  mControlOn = wndFindChild<QL51::TImage>(this, kNoiseScreen, "bmpControlOn");
  mControlOff = wndFindChild<QL51::TImage>(this, kNoiseScreen, "bmpControlOff");
  mClock = wndAnimationClock(this);
  play();
}

void wndNoise::play() {
  wndSetVisible(mNoise1, true);
  wndSetVisible(mNoise2, false);
  wndSetVisible(mControlOff, false);
  wndSetVisible(mControlOn, true);
  mShown = mNoise1;
  mFrame = 0;
  mLastFrameTime = static_cast<int>(wndClockTime(mClock));
  mPlaying = true;
}

void wndNoise::hideControlOff() { wndSetVisible(mControlOff, false); }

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
      wndSetVisible(mShown, false);
      mShown = mShown == mNoise1 ? mNoise2 : mNoise1;
      wndSetVisible(mShown, true);
    } else {
      wndSetVisible(mNoise1, false);
      wndSetVisible(mNoise2, false);
      wndSetVisible(mControlOn, false);
      wndSetVisible(mControlOff, true);
      if (mEnableContainer) mEnableContainer(true);
      mPlaying = false;
    }
  }
  return true;
}
