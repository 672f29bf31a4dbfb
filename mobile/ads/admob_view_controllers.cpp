/*
 * Answers the ad client's questions from the settings held by TAdMobPlatform and passes its
 * reports on. Banner events go to the data object given at construction, interstitial events to
 * the platform's static functions. The platform makes a new interstitial callback object for each
 * request and lets the interstitial go before that object, so the reports reach a live one.
 */
#include "ads/admob_view_controllers.h"

#include "ads/admob_platform.h"
#include "ads/admob_window_data.h"
#include "hostkit/window.h"

// The banner's callback object.

std::string AdMobViewController::PublisherId() {
  return TAdMobPlatform::GetPublisherId(TAdMobPlatform::kBannerId).get_utf8();
}

void AdMobViewController::DidReceiveAd(hostkit::AdBannerView&) { mData->BannerReceived(); }

void AdMobViewController::DidFailToReceiveAd(hostkit::AdBannerView&) { mData->BannerFailed(); }

void AdMobViewController::WillPresentFullScreenModal() { mData->SetVisible(false); }

void AdMobViewController::DidDismissFullScreenModal() { mData->SetVisible(true); }

// The interstitial's callback object.

namespace {

hostkit::ViewController* RootController() {
  hostkit::Window* key = hostkit::Window::Key();
  return key ? key->RootViewController() : nullptr;
}

}  // namespace

AdMobInterstitialViewController::AdMobInterstitialViewController() : mInterstitialPlaying(false) {}

AdMobInterstitialViewController::~AdMobInterstitialViewController() {
  // The view is freed only after this body has run, so it leaves its superview while it still
  // exists.
  if (mPlaceholder) mPlaceholder->RemoveFromSuperview();
}

std::string AdMobInterstitialViewController::PublisherId() {
  return TAdMobPlatform::GetPublisherId(TAdMobPlatform::kInterstitialId).get_utf8();
}

hostkit::View* AdMobInterstitialViewController::PlaceholderView() {
  if (mPlaceholder) return mPlaceholder.get();
  hostkit::ViewController* root = RootController();
  hostkit::View* game = root ? root->GetView() : nullptr;
  // Nothing is stored without a game view, so a later call tries again.
  if (!game) return nullptr;
  mPlaceholder.reset(new hostkit::View(hostkit::MakeRect(0, 0, 480, 320)));
  SetView(mPlaceholder.get());
  // As a sibling of the game's view it drops behind again when TAdMobPlatform::InterstitialGone
  // brings the game's view to the front.
  if (game->Superview()) game->Superview()->AddSubview(mPlaceholder.get());
  return mPlaceholder.get();
}

hostkit::ViewController* AdMobInterstitialViewController::CurrentViewController() {
  PlaceholderView();
  return this;
}

std::vector<std::string> AdMobInterstitialViewController::TestDevices() {
  std::vector<std::string> devices;
  for (const QL51::str& device : TAdMobPlatform::GetTestDevices()) devices.push_back(device.get_utf8());
  return devices;
}

bool AdMobInterstitialViewController::ShouldAutorotateToInterfaceOrientation(
    hostkit::InterfaceOrientation orientation) {
  hostkit::ViewController* root = RootController();
  // The ad turns only as the game does; with no root controller it accepts any orientation.
  return root ? root->ShouldAutorotateToInterfaceOrientation(orientation) : true;
}

void AdMobInterstitialViewController::DidReceiveInterstitial(hostkit::AdInterstitial& ad) {
  // The platform compares the address with its current interstitial, so a late answer to a
  // replaced request makes nothing showable.
  if (&ad != mPreroll.get()) TAdMobPlatform::InterstitialReceived(ad);
}

void AdMobInterstitialViewController::DidFailToReceiveInterstitial(hostkit::AdInterstitial&) {
  TAdMobPlatform::InterstitialFailed();
}

void AdMobInterstitialViewController::InterstitialWillDisappear(hostkit::AdInterstitial&) {
  TAdMobPlatform::InterstitialWillDisappear();
}

void AdMobInterstitialViewController::InterstitialDidDisappear(hostkit::AdInterstitial& ad) {
  mInterstitialPlaying = false;
  TAdMobPlatform::InterstitialGone(ad);
}
