// The ad network's client, as a null client: there is no ad network here, so
// no ad arrives by itself unless the settings ask the stand-in to answer
// every request (HOSTKIT_AD_FILL). A banner is a view the program puts in its
// view tree; an interstitial is a full-screen ad fetched in advance and shown
// on request, which the player closes with a tap. Every request is recorded
// with what the client asked of the program (publisher id, test devices,
// test-ad action) and written as a line, and tests deliver what the network
// would answer through the live banners and interstitials: an ad received or
// failed, a banner's full-screen view opening and closing, an interstitial
// closing. A banner with an ad in a view tree and an interstitial on screen
// are painted over the game's frames. A finger already down on the program
// when a full-screen ad comes stays the program's until it lifts. Callbacks
// come on the calling (main) thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hostkit/view.h"
#include "hostkit/view_controller.h"

namespace hostkit {

class AdBannerView;
class AdInterstitial;

// What the client asks of the program for every ad, and what it tells it
// about banners.
class AdDelegate {
 public:
  virtual ~AdDelegate() = default;
  virtual std::string PublisherId() = 0;
  // The controller full-screen views are presented from.
  virtual ViewController* CurrentViewController() = 0;
  // Devices that are given test ads; "Simulator" stands for the simulator.
  virtual std::vector<std::string> TestDevices() { return {}; }
  virtual std::string TestAdAction() { return std::string(); }
  virtual void DidReceiveAd(AdBannerView& /*banner*/) {}
  virtual void DidFailToReceiveAd(AdBannerView& /*banner*/) {}
  // A tap on the banner opens the advertiser's full-screen view.
  virtual void WillPresentFullScreenModal() {}
  virtual void DidDismissFullScreenModal() {}
};

class AdInterstitialDelegate {
 public:
  virtual ~AdInterstitialDelegate() = default;
  virtual void DidReceiveInterstitial(AdInterstitial& /*ad*/) {}
  virtual void DidFailToReceiveInterstitial(AdInterstitial& /*ad*/) {}
  virtual void InterstitialWillDisappear(AdInterstitial& /*ad*/) {}
  virtual void InterstitialDidDisappear(AdInterstitial& /*ad*/) {}
};

// One request the program made, as the client saw it.
struct AdRequest {
  enum class Kind { kBanner, kInterstitial };
  Kind kind = Kind::kBanner;
  int eventCode = 0;
  std::string publisherId;
  std::vector<std::string> testDevices;
  std::string testAdAction;
};

class AdBannerView : public View {
 public:
  // A banner that starts loading an ad at once (recorded). The delegate must
  // outlive the view.
  static std::unique_ptr<AdBannerView> RequestWithDelegate(AdDelegate* delegate);
  ~AdBannerView() override;

  AdDelegate* Delegate() const { return mDelegate; }
  bool HasAd() const { return mHasAd; }

 private:
  explicit AdBannerView(AdDelegate* delegate);
  friend class AdNetwork;

  AdDelegate* mDelegate;
  bool mHasAd = false;
};

class AdInterstitial : public std::enable_shared_from_this<AdInterstitial> {
 public:
  // An interstitial for the event code that starts loading at once
  // (recorded). Both delegates must outlive it.
  static std::shared_ptr<AdInterstitial> RequestWithEventCode(int eventCode, AdDelegate* ad,
                                                              AdInterstitialDelegate* delegate);
  ~AdInterstitial();
  AdInterstitial(const AdInterstitial&) = delete;
  AdInterstitial& operator=(const AdInterstitial&) = delete;

  // An ad has arrived and has not been shown yet.
  bool IsReady() const { return mReady; }
  // Presents the ad full screen from the delegate's current view controller;
  // false (nothing shown) unless it is ready.
  bool Show();
  bool IsShowing() const { return mShowing; }
  int EventCode() const { return mEventCode; }

 private:
  AdInterstitial(int eventCode, AdDelegate* ad, AdInterstitialDelegate* delegate);
  friend class AdNetwork;

  int mEventCode;
  AdDelegate* mAd;
  AdInterstitialDelegate* mDelegate;
  bool mReady = false;
  bool mShowing = false;
  ViewController* mPresenter = nullptr;
  std::unique_ptr<View> mView;
  std::unique_ptr<ViewController> mController;
};

// The recording and what tests deliver in the network's place.
class AdNetwork {
 public:
  static const std::vector<AdRequest>& Requests();
  static void ClearRequests();
  // The banners and interstitials that exist, oldest first.
  static std::vector<AdBannerView*> Banners();
  static std::vector<AdInterstitial*> Interstitials();

  // The network's answer to a banner's request.
  static void DeliverBanner(AdBannerView& banner, bool received);
  // The player taps the banner (its full-screen view opens), then closes it.
  static void OpenBannerFullScreen(AdBannerView& banner);
  static void CloseBannerFullScreen(AdBannerView& banner);
  // The network's answer to an interstitial's request.
  static void DeliverInterstitial(AdInterstitial& ad, bool received);
  // The player closes an interstitial on screen: about to disappear, the
  // full-screen view goes, gone.
  static void CloseInterstitial(AdInterstitial& ad);
};

}  // namespace hostkit
