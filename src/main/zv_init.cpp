#include "ads/ad_window.h"
#include "crosssell/cross_sell.h"
#include "main/service_values.h"
#include "main/zv_callbacks.h"
#include "profiles/profiles_module.h"
#include "razu5/application/swt_application.h"
#include "server/server_connector.h"
#include "system/reco.h"
#include "zv/platform.h"
#include "utilities/event_manager.h"
#include "utilities/ui_utilities.h"

namespace {

// The bundle's start-up script, which opens the first screen.
const char kStartUpScript[] = "scripts/main.lua";

}  // namespace

bool zvInit(const char*) {
  swtApplication* application = swtApplication::mInstance;
  application->init(2044, false, nullptr, nullptr, nullptr, nullptr);

  // The game talks to its production server.
  QL51::TPlatform::SetConfig("servertype", "SERVER_PROD");

  // The online services the UI scripts call, after the framework's settings
  // (the profiles module's GetProfileId replaces theirs): the profiles
  // module first of them, the server connector, the event bus, the panel
  // and ad window types, the utility functions, and the content updater,
  // which keeps its state in the profiles module's store and ticks on the
  // bus.
  TProfilesModule::Create();
  TServerConnector::SetDeviceHashSalt(ServiceDeviceHashSalt());
  TServerConnector::Create();
  TEventManager::Create();
  TCrossSell::Register();
  TAdWindow::Register();
  UIUtilities::RegisterUtilities();
  TReco::Create();

  // Last, once the display has made the screen window the first screen
  // opens on. A bundle without the script starts on the bare screen,
  // silently, as a missing script file always runs nothing; a script that
  // fails has said why.
  application->runScript(kStartUpScript);
  return true;
}
