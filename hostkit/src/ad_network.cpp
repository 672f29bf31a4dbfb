#include "hostkit/ad_network.h"

#include <algorithm>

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
}

}  // namespace

// Banners.

AdBannerView::AdBannerView(AdDelegate* delegate) : View(MakeRect(0, 0, 320, 48)), mDelegate(delegate) {
  LiveBanners().push_back(this);
}

AdBannerView::~AdBannerView() { Forget(LiveBanners(), this); }

std::unique_ptr<AdBannerView> AdBannerView::RequestWithDelegate(AdDelegate* delegate) {
  std::unique_ptr<AdBannerView> banner(new AdBannerView(delegate));
  Record(AdRequest::Kind::kBanner, 0, delegate);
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
  mController.reset(new ViewController());
  mController->SetView(mView.get());
  mPresenter->PresentModalViewController(mController.get(), true);
  mReady = false;
  mShowing = true;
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
  if (delegate) delegate->InterstitialDidDisappear(ad);
}

}  // namespace hostkit
