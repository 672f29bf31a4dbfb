#include "ads/ad_window.h"
#include "crosssell/cross_sell.h"
#include "main/zv_callbacks.h"
#include "profiles/profiles_module.h"
#include "utilities/ui_utilities.h"
#include "zv/app_bundle.h"
#include "zv/handheld_platform.h"
#include "zv/iphone_display.h"
#include "zv/platform.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

namespace {

// The bundle's start-up script, which opens the first screen.
const char kStartUpScript[] = "scripts/main.lua";

}  // namespace

bool zvInit(const char*) {
  using QL51::THandheldPlatform;
  // The online services the UI scripts call: the profiles module first of
  // them, the panel and ad window types, the utility functions.
  TProfilesModule::Create();
  TCrossSell::Register();
  TAdWindow::Register();
  UIUtilities::RegisterUtilities();

  // The game stands sideways unless the bundle says otherwise, at the
  // device's own pixel size, unscaled.
  const bool portrait = QL51::zvBundleInterfaceOrientation() == "UIInterfaceOrientationPortrait";
  const QL51::TPoint size = TIPhoneDisplay::GetDeviceDimensions(!portrait);
  THandheldPlatform::TDisplayMode mode(QL51::TPlatform::TDisplayMode(size.x, size.y, 0, true, false), 0,
                                       portrait ? 0 : 1);
  THandheldPlatform::GetInstance()->SetDisplay(mode);

  // Last, once the display has made the screen window the first screen
  // opens on: the start-up script on the UI script. The framework's
  // application object runs it when it takes start-up over. A bundle
  // without the script starts on the bare screen, silently, as a missing
  // script file always runs nothing; a script that fails has said why.
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  if (QL51::TWindowScript* script = windows ? windows->GetScript() : nullptr) script->RunScript(kStartUpScript);
  return true;
}
