#include "hostkit/ad_network.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "hostkit/run_loop.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "hostkit/window.h"
#include "log.h"

namespace hostkit {

namespace {

// Never destroyed: an ad the program still holds when the process ends
// leaves these lists after them.
std::vector<AdRequest>& Recorded() {
  static auto* requests = new std::vector<AdRequest>();
  return *requests;
}

std::vector<AdBannerView*>& LiveBanners() {
  static auto* banners = new std::vector<AdBannerView*>();
  return *banners;
}

std::vector<AdInterstitial*>& LiveInterstitials() {
  static auto* interstitials = new std::vector<AdInterstitial*>();
  return *interstitials;
}

template <class T>
void Forget(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// How long the network takes to answer a request when it fills it.
constexpr double kFillSeconds = 0.5;

// What the player sees of the ads over the game: a banner as a strip at its
// frame, a full-screen ad as a card with a picture and its close box in the
// top right corner. No words: the colours tell an ad from the game's art.
constexpr uint32_t kAdBackdrop = 0x1B2631, kAdCard = 0xE8C547, kAdPicture = 0x2E86C1, kAdCloseBox = 0xF4F6F7;
constexpr uint32_t kBannerStrip = 0x1B2631, kBannerPicture = 0xE8C547;

std::vector<Screen::OverlayRect> AdsOverTheGame(Size drawable);

// The network's views lie over the application's as soon as it has an ad
// object.
void ShowOverTheGame() {
  static bool set = false;
  if (set) return;
  set = true;
  Screen::Main().SetOverlaySource(&AdsOverTheGame);
}

// The client asks the program for its account and test set-up with every
// request, as the network's client does before it loads an ad.
void Record(AdRequest::Kind kind, int eventCode, AdDelegate* delegate) {
  AdRequest request;
  request.kind = kind;
  request.eventCode = eventCode;
  if (delegate) {
    request.publisherId = delegate->PublisherId();
    request.testDevices = delegate->TestDevices();
    request.testAdAction = delegate->TestAdAction();
  }
  Recorded().push_back(request);
  LogLine(std::string("ad network: ") + (kind == AdRequest::Kind::kBanner ? "banner" : "interstitial") +
          " requested");
}

bool IsLive(AdBannerView* banner) {
  const auto& live = LiveBanners();
  return std::find(live.begin(), live.end(), banner) != live.end();
}

// A full-screen ad on screen: the player closes it with a tap on it. A
// finger that was already down on the application when the ad came stays
// the application's, as a touch stays with the view it began in: its moves
// and its lift go on to the key window's root controller (the application
// would otherwise hold a finger that never lifts), and it closes nothing.
class InterstitialScreen : public ViewController {
 public:
  explicit InterstitialScreen(AdInterstitial* ad) : mAd(ad) {}
  void TouchesBegan(const std::vector<Touch>& touches) override {
    for (const Touch& touch : touches) mOwn.insert(touch.Id());
  }
  void TouchesMoved(const std::vector<Touch>& touches) override {
    PassOn(touches, &ViewController::TouchesMoved, false);
  }
  void TouchesCancelled(const std::vector<Touch>& touches) override {
    PassOn(touches, &ViewController::TouchesCancelled, true);
  }
  // The ad may go once it has closed, and this controller with it: nothing
  // of it is touched afterwards.
  void TouchesEnded(const std::vector<Touch>& touches) override {
    if (PassOn(touches, &ViewController::TouchesEnded, true)) AdNetwork::CloseInterstitial(*mAd);
  }

 private:
  // Hands the touches that began under the ad to the application; true
  // when one of the ad's own was among them (forgotten when it ends).
  bool PassOn(const std::vector<Touch>& touches, void (ViewController::*phase)(const std::vector<Touch>&),
              bool ends) {
    std::vector<Touch> theirs;
    bool own = false;
    for (const Touch& touch : touches) {
      if (mOwn.count(touch.Id())) {
        own = true;
        if (ends) mOwn.erase(touch.Id());
      } else {
        theirs.push_back(touch);
      }
    }
    Window* key = Window::Key();
    ViewController* application = key ? key->RootViewController() : nullptr;
    if (!theirs.empty() && application && application != this) (application->*phase)(theirs);
    return own;
  }

  AdInterstitial* mAd;
  std::set<uint32_t> mOwn;
};

}  // namespace

// Banners.

AdBannerView::AdBannerView(AdDelegate* delegate) : View(MakeRect(0, 0, 320, 48)), mDelegate(delegate) {
  LiveBanners().push_back(this);
}

AdBannerView::~AdBannerView() { Forget(LiveBanners(), this); }

std::unique_ptr<AdBannerView> AdBannerView::RequestWithDelegate(AdDelegate* delegate) {
  std::unique_ptr<AdBannerView> banner(new AdBannerView(delegate));
  Record(AdRequest::Kind::kBanner, 0, delegate);
  ShowOverTheGame();
  if (Settings::Current().adFill) {
    AdBannerView* requested = banner.get();
    RunLoop::Main().PerformAfterDelay(kFillSeconds, [requested] {
      if (IsLive(requested)) AdNetwork::DeliverBanner(*requested, true);
    });
  }
  return banner;
}

// Interstitials.

AdInterstitial::AdInterstitial(int eventCode, AdDelegate* ad, AdInterstitialDelegate* delegate)
    : mEventCode(eventCode), mAd(ad), mDelegate(delegate) {
  LiveInterstitials().push_back(this);
}

AdInterstitial::~AdInterstitial() {
  if (mShowing && mPresenter && mPresenter->ModalViewController() == mController.get()) {
    mPresenter->DismissModalViewController(false);
  }
  Forget(LiveInterstitials(), this);
}

std::shared_ptr<AdInterstitial> AdInterstitial::RequestWithEventCode(int eventCode, AdDelegate* ad,
                                                                     AdInterstitialDelegate* delegate) {
  std::shared_ptr<AdInterstitial> interstitial(new AdInterstitial(eventCode, ad, delegate));
  Record(AdRequest::Kind::kInterstitial, eventCode, ad);
  ShowOverTheGame();
  if (Settings::Current().adFill) {
    std::weak_ptr<AdInterstitial> requested = interstitial;
    RunLoop::Main().PerformAfterDelay(kFillSeconds, [requested] {
      if (const auto ad = requested.lock()) AdNetwork::DeliverInterstitial(*ad, true);
    });
  }
  return interstitial;
}

bool AdInterstitial::Show() {
  if (!mReady || mShowing) return false;
  mPresenter = mAd ? mAd->CurrentViewController() : nullptr;
  if (!mPresenter) {
    LogWarning("an interstitial ad has no view controller to be shown from");
    return false;
  }
  mView.reset(new View());
  mController.reset(new InterstitialScreen(this));
  mController->SetView(mView.get());
  mReady = false;
  mShowing = true;
  mPresenter->PresentModalViewController(mController.get(), true);
  LogLine("ad network: interstitial shown");
  return true;
}

// What tests deliver.

const std::vector<AdRequest>& AdNetwork::Requests() { return Recorded(); }

void AdNetwork::ClearRequests() { Recorded().clear(); }

std::vector<AdBannerView*> AdNetwork::Banners() { return LiveBanners(); }

std::vector<AdInterstitial*> AdNetwork::Interstitials() { return LiveInterstitials(); }

void AdNetwork::DeliverBanner(AdBannerView& banner, bool received) {
  banner.mHasAd = received;
  AdDelegate* delegate = banner.mDelegate;
  if (!delegate) return;
  // The delegate may release the banner in its answer: nothing of it is
  // touched afterwards.
  if (received) {
    delegate->DidReceiveAd(banner);
  } else {
    delegate->DidFailToReceiveAd(banner);
  }
}

void AdNetwork::OpenBannerFullScreen(AdBannerView& banner) {
  if (banner.mDelegate) banner.mDelegate->WillPresentFullScreenModal();
}

void AdNetwork::CloseBannerFullScreen(AdBannerView& banner) {
  if (banner.mDelegate) banner.mDelegate->DidDismissFullScreenModal();
}

// The delegate may let go of the interstitial in its answer; it lives until
// the answer is over.
void AdNetwork::DeliverInterstitial(AdInterstitial& ad, bool received) {
  const std::shared_ptr<AdInterstitial> keep = ad.shared_from_this();
  ad.mReady = received;
  if (!ad.mDelegate) return;
  if (received) {
    ad.mDelegate->DidReceiveInterstitial(ad);
  } else {
    ad.mDelegate->DidFailToReceiveInterstitial(ad);
  }
}

void AdNetwork::CloseInterstitial(AdInterstitial& ad) {
  if (!ad.mShowing) return;
  const std::shared_ptr<AdInterstitial> keep = ad.shared_from_this();
  AdInterstitialDelegate* delegate = ad.mDelegate;
  if (delegate) delegate->InterstitialWillDisappear(ad);
  if (ad.mPresenter && ad.mPresenter->ModalViewController() == ad.mController.get()) {
    ad.mPresenter->DismissModalViewController(true);
  }
  ad.mShowing = false;
  ad.mPresenter = nullptr;
  LogLine("ad network: interstitial closed");
  if (delegate) delegate->InterstitialDidDisappear(ad);
}

namespace {

std::vector<Screen::OverlayRect> AdsOverTheGame(Size drawable) {
  std::vector<Screen::OverlayRect> rects;
  const int w = int(drawable.width), h = int(drawable.height);
  const Rect bounds = Screen::Main().Bounds();
  const float scale = bounds.size.width > 0 ? drawable.width / bounds.size.width : 1.0f;
  for (AdBannerView* banner : LiveBanners()) {
    if (!banner->HasAd() || !banner->Superview() || banner->IsHidden()) continue;
    const Rect f = banner->Frame();
    const int x = int(f.origin.x * scale), y = int(f.origin.y * scale);
    const int bw = int(f.size.width * scale), bh = int(f.size.height * scale);
    rects.push_back({x, y, bw, bh, kBannerStrip});
    rects.push_back({x + bh / 6, y + bh / 6, bh * 2, bh - bh / 3, kBannerPicture});
  }
  for (AdInterstitial* ad : LiveInterstitials()) {
    if (!ad->IsShowing()) continue;
    rects.push_back({0, 0, w, h, kAdBackdrop});
    rects.push_back({w / 8, h / 6, w * 3 / 4, h * 2 / 3, kAdCard});
    rects.push_back({w / 4, h / 4, w / 2, h / 3, kAdPicture});
    const int close = h / 12;
    rects.push_back({w - close * 3 / 2, close / 2, close, close, kAdCloseBox});
  }
  return rects;
}

}  // namespace

}  // namespace hostkit
