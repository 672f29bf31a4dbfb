#pragma once
// A television-noise effect of two alternating images, which the
// player-change screen shows while it changes player and whose buttons it
// blocks meanwhile. The style gives the number of noise frames ("frames")
// and their length in ms ("frametime"); the effect starts when the screen
// is set up, ends by itself with the control-off image, and play() starts it
// again. The style's values are held to at most 60 frames of 1 to 1000 ms,
// so that the buttons always come back.

#include <boost/shared_ptr.hpp>
#include <functional>

#include "zv/window.h"

namespace QL51 {
class TClock;
class TImage;
}  // namespace QL51

class wndNoise : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndNoise)

 public:
  wndNoise();
  ~wndNoise() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void play();
  // The screen whose buttons the noise blocks (any window class with
  // enableButtons(bool), the player-change screen); blocked at once when
  // the noise is playing.
  template <class Screen>
  void setContainer(Screen* screen) {
    mContainer = screen;
    mEnableContainer = screen ? std::function<void(bool)>([screen](bool on) { screen->enableButtons(on); })
                              : std::function<void(bool)>();
    if (mPlaying && mEnableContainer) mEnableContainer(false);
  }
  void hideControlOff();

  bool isPlaying() const { return mPlaying; }
  int shownFrames() const { return mFrame; }
  QL51::TImage* shownImage() const { return mShown; }

 private:
  // The screen named, whatever its class.
  void* mContainer = nullptr;
  std::function<void(bool)> mEnableContainer;
  int mFrames = 6;
  int mFrameTime = 33;
  int mFrame = 0;
  bool mPlaying = false;
  QL51::TImage* mNoise1 = nullptr;
  QL51::TImage* mNoise2 = nullptr;
  QL51::TImage* mControlOn = nullptr;
  QL51::TImage* mControlOff = nullptr;
  QL51::TImage* mShown = nullptr;
  boost::shared_ptr<QL51::TClock> mClock;
  int mLastFrameTime = 0;
};

QL51::TWindow* wndNoiseDynamicCreate();
