#include "main/zv_callbacks.h"
#include "zv/app_bundle.h"
#include "zv/handheld_platform.h"
#include "zv/iphone_display.h"
#include "zv/platform.h"

bool zvInit(const char*) {
  using QL51::THandheldPlatform;
  // The game stands sideways unless the bundle says otherwise, at the
  // device's own pixel size, unscaled.
  const bool portrait = QL51::zvBundleInterfaceOrientation() == "UIInterfaceOrientationPortrait";
  const QL51::TPoint size = TIPhoneDisplay::GetDeviceDimensions(!portrait);
  THandheldPlatform::TDisplayMode mode(QL51::TPlatform::TDisplayMode(size.x, size.y, 0, true, false), 0,
                                       portrait ? 0 : 1);
  THandheldPlatform::GetInstance()->SetDisplay(mode);
  return true;
}
