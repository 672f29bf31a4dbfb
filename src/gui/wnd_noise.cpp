#include "gui/wnd_noise.h"

#include "gui/screen_services.h"
#include "zv/diagnostic.h"
#include "zv/image_window.h"
#include "zv/number_conversion.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(wndNoise, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndNoiseDynamicCreate))

QL51::TWindow* wndNoiseDynamicCreate() { return new wndNoise(); }

namespace {

const char kNoiseScreen[] = "wndNoise";
// The buttons of the screen the noise covers wait for its end, so neither
// its length nor its number of frames may run on for ever.
const int kMostFrames = 60;
const int kLongestFrameMs = 1000;

// The style's value held to [low, high], with a line when it was not.
int StyleValue(QL51::TWindowStyle& style, const char* key, int low, int high) {
  int value = 0;
  // A value that is no integer in range counts as none.
  QL51::TruncateToInteger(style.GetNumber(key, 0), &value);
  const int held = value < low ? low : value > high ? high : value;
  if (held != value) {
    QL51::zvWriteWarning(QL51::str::getFormatted("%s: \"%s\" %i is read as %i", kNoiseScreen, key, value, held));
  }
  return held;
}

}  // namespace

wndNoise::wndNoise() {}

wndNoise::~wndNoise() { mClock.reset(); }

void wndNoise::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  mFrames = StyleValue(style, "frames", 0, kMostFrames);
  // Without a frame time (0) every frame would be due at once.
  mFrameTime = StyleValue(style, "frametime", 1, kLongestFrameMs);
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
