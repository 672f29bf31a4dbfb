/*
 * Creates the engine's services in dependency order and tears them down again. AssembleServices
 * makes the window manager, asset manager and string table first because the platform data takes
 * them, and the platform in turn takes the platform data. Configuration, metrics, analytics and
 * sound follow. DestroyServices ends the use of these objects and clears the pointers, so the two
 * calls belong in pairs.
 */
#include "zv/bootstrapper.h"

#include <tinyxml.h>

#include <vector>

#include "zv/tinyxml_loader.h"
#include "zv/asset_manager.h"
#include "zv/display.h"
#include "zv/file.h"
#include "zv/game_state.h"
#include "zv/metrics_handlers.h"
#include "zv/metrics_manager.h"
#include "zv/platform.h"
#include "zv/platform_data.h"
#include "zv/renderer.h"
#include "zv/sound_manager.h"
#include "zv/string_table.h"
#include "zv/window_manager.h"

namespace QL51 {

namespace {

const str kAnalyticsEventsFile = "flurryevents.xml";

}  // namespace

TBootstrapper::TBootstrapper()
    : mWindowManager(nullptr),
      mAssetManager(nullptr),
      mStringTable(nullptr),
      mPlatformData(nullptr),
      mPlatform(nullptr),
      mSoundManager(nullptr) {}

// Returns null, with nothing registered, if the file is absent, does not load or has no non-empty
// "gameid". AssembleServices ignores the result, so analytics are optional.
TFlurryGameStateHandler* TBootstrapper::RegisterAnalyticsEvents(const str& file) {
  if (!TFile::Exists(file)) return nullptr;
  TiXmlDocument document;
  if (!zvLoadXmlFile(document, file)) return nullptr;
  const TiXmlElement* root = document.RootElement();
  const TiXmlElement* gameId = root->FirstChildElement("gameid");
  const char* id = gameId ? gameId->GetText() : nullptr;
  if (!id || !*id) return nullptr;

  TFlurryGameStateHandler* handler = new TFlurryGameStateHandler(id);
  TGameState::RegisterHandler(handler);
  for (const TiXmlElement* event = root->FirstChildElement("event"); event;
       event = event->NextSiblingElement("event")) {
    const char* name = event->Attribute("name");
    // An event without a name is skipped whole, while a nameless parameter is only left out of its
    // event.
    if (!name || !*name) continue;
    std::vector<str> parameters;
    for (const TiXmlElement* parameter = event->FirstChildElement("parameter"); parameter;
         parameter = parameter->NextSiblingElement("parameter")) {
      const char* parameterName = parameter->Attribute("name");
      if (parameterName && *parameterName) parameters.push_back(parameterName);
    }
    handler->AddFlurryEventDescriptor(name, parameters);
  }
  return handler;
}

void TBootstrapper::AssembleServices() {
  mWindowManager = new TWindowManager();
  mAssetManager = new TAssetManager();
  mStringTable = new TStringTable();
  mPlatformData = new TPlatformData(mWindowManager, mAssetManager, mStringTable);
  mPlatform = new TPlatform(mPlatformData);

  // The folders are published as game state only if a registry already exists; none is created
  // here.
  if (TGameState* registry = TGameState::GetInstance()) {
    registry->SetState("commondatadir", mPlatformData->GetCommonDir());
    registry->SetState("userdatadir", mPlatformData->GetUserDir());
  }
  // The metrics path comes from the configuration, with "user:metrics.dat" as the fallback, and is
  // read after the platform has been built.
  mPlatformData->SetMetricsManager(
      new TMetricsManager(TPlatform::GetConfig("metricsfile", "user:metrics.dat")));
  RegisterAnalyticsEvents(kAnalyticsEventsFile);
  mSoundManager = new TSoundManager();
  TRenderer::GetInstance();
}

void TBootstrapper::DestroyServices() {
  // Shutdown is announced to the window manager while the other services still exist.
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->BeginShutdown();
  TGameState::Delete();
  // Only the platform is deleted directly; the remaining members are just reset to null, so they
  // must not be used after this.
  delete mPlatform;
  mWindowManager = nullptr;
  mAssetManager = nullptr;
  mStringTable = nullptr;
  mPlatformData = nullptr;
  mPlatform = nullptr;
  mSoundManager = nullptr;
  TDisplay::DestroyInstance();
}

}  // namespace QL51
