// Full-screen interstitial ads: fetched in advance, shown between screens
// with the music muted while one is on screen, and the script's
// admobInterstitialFinishCallback run when it closes. Also the table of the
// ad network account's publisher ids and the devices that get test ads.
// Main thread only; the ad network calls back on it.
#pragma once

#include <vector>

#include "zv/str.h"

namespace hostkit {
class AdInterstitial;
}

class TAdMobPlatform {
 public:
  enum EADMOB_ID_TYPE { kBannerId = 0, kInterstitialId = 1, kUnusedId = 2, kIdTypeCount = 3 };

  static void SetPublisherID(const QL51::str& id, EADMOB_ID_TYPE kind);
  static QL51::str GetPublisherId(EADMOB_ID_TYPE kind);
  static void SetTestDevices(const std::vector<QL51::str>& devices);
  static const std::vector<QL51::str>& GetTestDevices();

  // Requests an interstitial, unless one is waiting to be shown.
  static void FetchInterstitialAd();
  // Shows the interstitial that has arrived; false (changing nothing but
  // dropping one that is not ready) when there is none.
  static bool ShowInterstitial();
  static bool IsShowable();
  // Whether an interstitial covers the game: from its show until the
  // player has closed it (after admobInterstitialFinishCallback has run).
  static bool InterstitialOnScreen();
  // The interstitial requested last, or null.
  static hostkit::AdInterstitial* GetCurrentInterstitial();
  // Lets go of the interstitial and its callback object.
  static void Release();

  // What the interstitial's callback object reports.
  static void InterstitialReceived(const hostkit::AdInterstitial& ad);
  static void InterstitialFailed();
  static void InterstitialWillDisappear();
  // An interstitial has left the screen: the current one is no longer
  // showable, but one that arrived while an earlier one was on screen
  // stays showable when that earlier one goes.
  static void InterstitialGone(const hostkit::AdInterstitial& ad);
};
