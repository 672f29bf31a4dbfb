/*
 * Checks how the bootstrapper reads analytics events from an XML file, and that it sets up and
 * takes down the engine's services. The analytics tests write flurryevents.xml into the bundle
 * through the callback of EngineServices and then register it by name. The last test builds the
 * full set of services twice, with a setting changed in between, because the metrics queue file is
 * chosen during assembly.
 */
#include "support/debug_capture.h"
#include "zv/bootstrapper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hostkit/analytics.h"
#include "support/engine_services.h"
#include "zv/game_state.h"
#include "zv/metrics_handlers.h"
#include "zv/metrics_manager.h"
#include "zv/renderer.h"
#include "zv/sound_manager.h"

using QL51::TBootstrapper;
using QL51::TFlurryGameStateHandler;

namespace {

void WriteAsset(const std::string& bundle, const std::string& name, const std::string& text) {
  std::filesystem::create_directories(bundle + "/assets");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // function returns.
  std::ofstream(bundle + "/assets/" + name) << text;
}

// The text is captured by value, because the returned function is called after this one's
// parameter may be gone.
zvtest::EngineServices::TPrepare Analytics(const std::string& text) {
  return [text](const std::string&, const std::string& bundle) { WriteAsset(bundle, "flurryevents.xml", text); };
}

TEST(Bootstrapper, AnalyticsEventsNeedANonEmptyGameId) {
  // In order: an empty id, no id, XML that breaks off, and an empty file. The case of no file at
  // all follows the loop.
  const char* const refused[] = {
      "<flurry><gameid></gameid><event name=\"a\"/></flurry>",
      "<flurry><event name=\"a\"/></flurry>",
      "<flurry><gameid>X</gameid",
      "",
  };
  for (const char* text : refused) {
    zvtest::EngineServices services(zvtest::EngineServices::kPlatformOnly, Analytics(text));
    zvtest::DebugCapture capture;
    EXPECT_EQ(TBootstrapper::RegisterAnalyticsEvents("flurryevents.xml"), nullptr) << text;
  }
  zvtest::EngineServices services;
  EXPECT_EQ(TBootstrapper::RegisterAnalyticsEvents("flurryevents.xml"), nullptr);
}

TEST(Bootstrapper, AnalyticsEventsKeepTheirNamedParametersInOrder) {
  zvtest::EngineServices services(zvtest::EngineServices::kPlatformOnly,
                                  Analytics("<flurry><gameid>G-1</gameid>"
                                            "<event name=\"LevelEnd\"><parameter name=\"Level\"/>"
                                            "<parameter name=\"\"/><parameter name=\"Score\"/></event>"
                                            "<event name=\"\"><parameter name=\"Lost\"/></event>"
                                            "<event><parameter name=\"Lost\"/></event>"
                                            "<event name=\"Quit\"/></flurry>"));
  zvtest::DebugCapture capture;
  // The record of sessions is shared by the whole process, so sessions from earlier tests would
  // spoil the comparison below.
  hostkit::Analytics::Clear();
  TFlurryGameStateHandler* handler = TBootstrapper::RegisterAnalyticsEvents("flurryevents.xml");
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(hostkit::Analytics::Sessions(), std::vector<std::string>{"G-1"});
  // Events with an empty or absent name are dropped along with their parameters, so "Lost" appears
  // nowhere. A parameter with an empty name is dropped alone, and "Quit" stays with an empty list.
  const std::map<QL51::str, std::vector<QL51::str>> declared = {{"LevelEnd", {"Level", "Score"}}, {"Quit", {}}};
  EXPECT_EQ(handler->GetEventDescriptors(), declared);
  // Removes the game state so that nothing registered here carries over into the next test.
  QL51::TGameState::Delete();
}

TEST(Bootstrapper, AssemblesEveryServiceAndTakesTheMetricsQueueFromTheSettings) {
  {
    // The inner block ends the services' lifetime before the checks that everything is gone.
    zvtest::EngineServices services(zvtest::EngineServices::kAllServices);
    ASSERT_NE(QL51::TMetricsManager::GetInstance(), nullptr);
    EXPECT_EQ(QL51::TMetricsManager::GetInstance()->GetQueueFile(), QL51::str("user:metrics.dat"));
    EXPECT_NE(QL51::TSoundManager::GetInstance(), nullptr);
    EXPECT_TRUE(QL51::TRenderer::Exists());
    EXPECT_EQ(QL51::TPlatform::GetInstance()->GetMetricsManager(), QL51::TMetricsManager::GetInstance());
  }
  // All gone with the platform object.
  EXPECT_EQ(QL51::TPlatform::GetInstance(), nullptr);
  EXPECT_EQ(QL51::TMetricsManager::GetInstance(), nullptr);
  EXPECT_EQ(QL51::TSoundManager::GetInstance(), nullptr);
  EXPECT_FALSE(QL51::TRenderer::Exists());

  // Has to be set before the services are built; a manager that already exists has its queue file.
  QL51::TPlatform::SetConfig("metricsfile", "user:queue.dat");
  zvtest::EngineServices services(zvtest::EngineServices::kAllServices);
  EXPECT_EQ(QL51::TMetricsManager::GetInstance()->GetQueueFile(), QL51::str("user:queue.dat"));
}

}  // namespace
