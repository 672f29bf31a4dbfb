#include "ads/admob_platform.h"
#include "main/service_values.h"
#include "main/zv_callbacks.h"
#include "razu5/application/swt_application.h"
#include "razu5/math/units.h"

// The application object, for a logical screen of 800 x 600 game units, and
// the game's configuration entries; then the ad network's account, which the
// game hands over itself (the framework does not reach the online
// services). Nothing but the configuration exists yet.
void zvPreInit() {
  swtApplication::create(TGameUnit(800), TGameUnit(600));
  const QL51::str key = ServiceApplicationKey();
  swtApplication::mInstance->preInit("spindrell", "zorvanite", key.get_utf8(), "spindrell");
  TAdMobPlatform::SetPublisherID(ServiceAdBannerPublisherId(), TAdMobPlatform::kBannerId);
  TAdMobPlatform::SetPublisherID(ServiceAdInterstitialPublisherId(), TAdMobPlatform::kInterstitialId);
  TAdMobPlatform::SetTestDevices(ServiceAdTestDevices());
}
