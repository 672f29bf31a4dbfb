#include "ads/admob_platform.h"
#include "main/service_values.h"
#include "main/zv_callbacks.h"
#include "zv/platform.h"

void zvPreInit() {
  using QL51::TPlatform;
  TPlatform::SetConfig(TPlatform::kGameName, "spindrell");
  TPlatform::SetConfig(TPlatform::kPublisherName, "zorvanite");
  TPlatform::SetConfig(TPlatform::kEncryptionKey, ServiceApplicationKey());
  TPlatform::SetConfig(TPlatform::kZVGameHandle, "spindrell");
  TPlatform::SetConfig(TPlatform::kSoftwareTextureCulling, "1");
  TAdMobPlatform::SetPublisherID(ServiceAdBannerPublisherId(), TAdMobPlatform::kBannerId);
  TAdMobPlatform::SetPublisherID(ServiceAdInterstitialPublisherId(), TAdMobPlatform::kInterstitialId);
  TAdMobPlatform::SetTestDevices(ServiceAdTestDevices());
}
