// The ad network's banner behind an ad window: made when the window is set
// up with the configuration flag "admobbanner" on, laid over the bottom of
// the screen once an ad arrives and over its window from the window's first
// drawing on, removed when none can be had or when the window goes.
#pragma once

#include <memory>

#include "ads/ad_window_data.h"
#include "zv/geometry.h"

namespace hostkit {
class AdBannerView;
}

class AdMobViewController;

class TAdMobWindowData : public TAdWindowData {
 public:
  explicit TAdMobWindowData(QL51::TWindow* window);
  // Takes the banner off the screen.
  ~TAdMobWindowData() override;

  void Init(QL51::TWindowStyle& style) override;
  void PostChildrenInit(QL51::TWindowStyle& style) override;
  // Stores the banner's publisher id.
  void SetPublisherID(const QL51::str& id) override;
  // Draws nothing; moves the banner over the window.
  void Draw() override;
  // The visible flag: set by the enabled bit, kept for no flags, cleared
  // otherwise.
  void SetFlags(uint32_t flags) override;
  void SetVisible(bool visible) override { mVisible = visible; }

  bool IsVisible() const { return mVisible; }
  QL51::TWindow* GetWindow() const { return mWindow; }
  // The banner, or null before set-up, with the flag off, or after a failure.
  hostkit::AdBannerView* GetBanner() const { return mBanner.get(); }

  // What the banner's callback object reports.
  void BannerReceived();
  void BannerFailed();

 private:
  void RemoveBanner();

  // The banner's size in points (at the left edge of the screen).
  QL51::TRect mRect;
  QL51::TWindow* mWindow;
  bool mVisible;
  std::unique_ptr<AdMobViewController> mController;
  std::unique_ptr<hostkit::AdBannerView> mBanner;
};
