// The callback objects the ad network's client talks to: one per banner and
// one per interstitial request. They answer what the client asks (publisher
// id, view controller, test devices) and pass what it reports to the banner's
// data object or to the interstitial interface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hostkit/ad_network.h"
#include "hostkit/view.h"
#include "hostkit/view_controller.h"

class TAdMobWindowData;

class AdMobViewController : public hostkit::ViewController, public hostkit::AdDelegate {
 public:
  explicit AdMobViewController(TAdMobWindowData* data) : mData(data) {}

  std::string PublisherId() override;
  hostkit::ViewController* CurrentViewController() override { return this; }
  void DidReceiveAd(hostkit::AdBannerView& banner) override;
  void DidFailToReceiveAd(hostkit::AdBannerView& banner) override;
  void WillPresentFullScreenModal() override;
  void DidDismissFullScreenModal() override;

 private:
  TAdMobWindowData* mData;
};

class AdMobInterstitialViewController : public hostkit::ViewController,
                                        public hostkit::AdDelegate,
                                        public hostkit::AdInterstitialDelegate {
 public:
  AdMobInterstitialViewController();
  ~AdMobInterstitialViewController() override;

  std::string PublisherId() override;
  // Itself, with its placeholder view made on first asking.
  hostkit::ViewController* CurrentViewController() override;
  std::vector<std::string> TestDevices() override;
  std::string TestAdAction() override { return "video_int"; }
  bool ShouldAutorotateToInterfaceOrientation(hostkit::InterfaceOrientation orientation) override;

  void DidReceiveInterstitial(hostkit::AdInterstitial& ad) override;
  void DidFailToReceiveInterstitial(hostkit::AdInterstitial& ad) override;
  void InterstitialWillDisappear(hostkit::AdInterstitial& ad) override;
  void InterstitialDidDisappear(hostkit::AdInterstitial& ad) override;

  // An empty view of 480 x 320 points beside the game's view; none when the
  // key window has no root view controller.
  hostkit::View* PlaceholderView();

 private:
  std::unique_ptr<hostkit::View> mPlaceholder;
  // A video ad played before the interstitial: never requested here.
  std::shared_ptr<hostkit::AdInterstitial> mPreroll;
  bool mInterstitialPlaying;
};
