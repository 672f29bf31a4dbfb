#pragma once
// The venues' banners, which "scripts/metagame.lua" builds over the level
// map: one banner per venue whose banner the player has earned, each with a
// tooltip naming the venue and its total score. A pressed banner rises
// (its sequence of the banner animation, held at the control frame) and
// shows its tooltip; what the script lays on a banner (its name) stays over
// its raised picture. When it goes, a level map still open resumes.

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/window.h"

namespace QL51 {
class TClock;
class TImage;
}  // namespace QL51

class gmSpindrell;
class swtAnimation;

class wndMetaGame : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndMetaGame)

 public:
  struct clsControlFrame {
    int32_t frame = 0;
    bool reached = false;
  };

  wndMetaGame();
  ~wndMetaGame() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void PostDraw() override;
  bool OnTaskAnimate() override;
  bool OnMouseDown(QL51::TPoint point) override;

  void showTooltip(bool show, int index);
  void onFrameReached(int frame);

  int getSelectedBanner() const { return mSelectedBanner; }
  const std::vector<QL51::TImage*>& getBanners() const { return mBanners; }

 private:
  gmSpindrell* mGame = nullptr;
  swtAnimation* mBannerAnim = nullptr;
  std::vector<clsControlFrame*> mControlFrames;
  std::vector<QL51::TImage*> mBanners;
  std::vector<QL51::TImage*> mTooltips;
  int32_t mSelectedBanner = -1;
  // The banner whose picture the animation draws, -1 before any press.
  int32_t mAnimatedBanner = -1;
  boost::shared_ptr<QL51::TClock> mClock;
  uint32_t mLastTime = 0;
};

QL51::TWindow* wndMetaGameDynamicCreate();
