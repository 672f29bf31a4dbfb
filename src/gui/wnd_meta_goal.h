#pragma once
// The banner screen after a level, a child of the score card manager in
// "scripts/score_card.lua". Having played the last level of a location
// (level index 9) earns the banners of every location up to the current
// one. Once shown it runs its sequence: a dark panel fades in, the
// location's banner plays with a jingle while the background and the banners
// already earned fade in and the panel fades out, and the Continue button
// appears when the banner has finished; from the banner's last frame the
// earned banners answer the pointer with their tooltips (the location's
// title and the sum of its high scores). The sequence starts on the first
// frame on which the screen is visible: built shown it starts at once, built
// hidden it starts when the script shows it.

#include <boost/shared_ptr.hpp>
#include <list>

#include "razu5/application/swt_string.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
}  // namespace QL51

class swtAnimation;
class swtCustomButton;
class swtCustomImage;

class wndMetaGoal : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndMetaGoal)

 public:
  struct clsControlFrame {
    int frame = 0;
    bool reached = false;
  };

  enum { STATE_IDLE = 0, STATE_PANEL_IN, STATE_BANNER_START, STATE_CROSS_FADE, STATE_WAIT_BANNER, STATE_CONTINUE };

  static int BANNER_MIDDLE_FRAME;
  static int BANNER_LAST_FRAME;
  // The last level of a location, whose end earns its banner.
  static const int kLastLevelIndex = 9;

  wndMetaGoal();
  ~wndMetaGoal() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void PostDraw() override;
  bool OnTaskAnimate() override;
  bool OnMouseMove(QL51::TPoint point) override;

  void showTooltip(bool show, int index);

  int getState() const { return mState; }
  int getTooltipIndex() const { return mTooltipIndex; }
  bool areTooltipsEnabled() const { return mTooltipsEnabled; }
  const std::list<swtCustomImage*>& getBanners() const { return mBanners; }
  const std::list<swtCustomImage*>& getTooltips() const { return mTooltips; }
  const swtAnimation* getBannerAnim() const { return mBannerAnim; }

 private:
  void sendMessageToManager(const swtString& name);
  void onFrameReached(int frame);
  void step(int dt);
  // The image of that name among the direct children; null when missing.
  swtCustomImage* directImage(const swtString& name);

  QL51::TWindow* mManager = nullptr;
  std::list<clsControlFrame*> mControlFrames;
  std::list<swtCustomImage*> mBanners;
  boost::shared_ptr<QL51::TClock> mClock;
  unsigned mLastTime = 0;
  int mState = STATE_IDLE;
  swtCustomImage* mPanelAlpha = nullptr;
  swtCustomImage* mBackground = nullptr;
  swtCustomButton* mBtnContinue = nullptr;
  swtAnimation* mBannerAnim = nullptr;
  int mTooltipIndex = -1;
  std::list<swtCustomImage*> mTooltips;
  bool mTooltipsEnabled = false;
  // The panel's and the background's opacity, kept here too so that the
  // sequence runs its course when the layout lacks either image.
  float mPanelValue = 0;
  float mFadeValue = 0;
};

QL51::TWindow* wndMetaGoalDynamicCreate();
