#include "ads/ad_window.h"
#include "crosssell/cross_sell.h"
#include "game/game_states.h"
#include "game/pictures_kept.h"
#include "game/ui_lua_state.h"
#include "gui/game_windows.h"
#include "main/service_values.h"
#include "main/start_up_lua.h"
#include "main/zv_callbacks.h"
#include "profiles/profiles_module.h"
#include "razu5/application/swt_application.h"
#include "server/server_connector.h"
#include "system/reco.h"
#include "utilities/event_manager.h"
#include "utilities/ui_utilities.h"
#include "zv/asset_manager.h"
#include "zv/diagnostic.h"
#include "zv/handheld_platform.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/window_manager.h"

namespace {

// The bundle's start-up script, which opens the first screen.
const char kStartUpScript[] = "scripts/main.lua";

void SetLuaNumber(const char* name, double value) {
  if (lua_State* L = gmUiLuaState()) {
    lua_pushnumber(L, value);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
}

}  // namespace

// Start-up never refuses to run: a step that fails says so in a line and
// the steps after it go on with what exists.
bool zvInit(const char*) {
  swtApplication* application = swtApplication::mInstance;
  if (!application) {
    QL51::zvWriteError("start-up: there is no application object; the game cannot start");
    return true;
  }
  application->init(2044, false, nullptr, nullptr, nullptr, nullptr);
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  if (!windows || !windows->GetScript()) {
    QL51::zvWriteError("start-up: the window manager has no UI script; no screen can open");
  }

  if (QL51::TAssetManager* assets = QL51::TAssetManager::GetInstance()) assets->SetKeepBudget(kPicturesKeptBytes);

  // The game talks to its production server.
  QL51::TPlatform::SetConfig("servertype", "SERVER_PROD");
  application->setGlobalString("gsw_LocalizedPath", "");
  QL51::THandheldPlatform* platform = QL51::THandheldPlatform::GetInstance();
  SetLuaNumber("kDeviceScale", platform ? platform->GetDeviceScale() : 1.0);
  initGameStates();
  wndRegisterGameWindowClasses(*application);

  // The online services the UI scripts call, after the framework's settings
  // (the profiles module's GetProfileId replaces theirs): the profiles
  // module first of them, the server connector, the event bus, the panel
  // and ad window types, the utility functions, and the content updater,
  // which keeps its state in the profiles module's store and ticks on the
  // bus.
  if (!TProfilesModule::Create()) QL51::zvWriteError("start-up: the profiles module could not be made");
  TServerConnector::SetDeviceHashSalt(ServiceDeviceHashSalt());
  TServerConnector::Create();
  TEventManager::Create();
  if (!TEventManager::GetInstance()) QL51::zvWriteError("start-up: the online services' event bus could not be made");
  TCrossSell::Register();
  TAdWindow::Register();
  UIUtilities::RegisterUtilities();
  if (!TReco::Create()) QL51::zvWriteError("start-up: the content updater could not be made");

  application->showCursor(false, false);
  PublishStartUpLuaFunctions();

  // Last, once the display has made the screen window the first screen
  // opens on.
  if (!application->runScript(kStartUpScript)) {
    QL51::zvWriteError(QL51::str::getFormatted(
        "start-up: the start-up script \"%s\" is missing or failed; the game shows the bare screen", kStartUpScript));
  }
  if (QL51::TPlatform::IsEnabled("enablehud") && QL51::TRenderer::Exists()) QL51::TRenderer::GetInstance()->ToggleHUD();
  QL51::TPlatform::SetConfig(QL51::TPlatform::kHudFormatString,
                             "<br><font color='000000'><outline color='FFFFFF'> %6% </outline></font> ");
  return true;
}
