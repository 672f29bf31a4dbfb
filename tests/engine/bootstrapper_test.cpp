#include "support/debug_capture.h"
#include "zv/bootstrapper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
  std::ofstream(bundle + "/assets/" + name) << text;
}

zvtest::EngineServices::TPrepare Analytics(const std::string& text) {
  return [text](const std::string&, const std::string& bundle) { WriteAsset(bundle, "flurryevents.xml", text); };
}

TEST(Bootstrapper, AnalyticsEventsNeedANonEmptyGameId) {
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
  TFlurryGameStateHandler* handler = TBootstrapper::RegisterAnalyticsEvents("flurryevents.xml");
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->GetGameId(), QL51::str("G-1"));
  ASSERT_EQ(handler->GetEvents().size(), 2u);
  EXPECT_EQ(handler->GetEvents()[0].first, QL51::str("LevelEnd"));
  EXPECT_EQ(handler->GetEvents()[0].second, (std::vector<QL51::str>{"Level", "Score"}));
  EXPECT_EQ(handler->GetEvents()[1].first, QL51::str("Quit"));
  EXPECT_TRUE(handler->GetEvents()[1].second.empty());
  QL51::TGameState::Delete();
}

TEST(Bootstrapper, AssemblesEveryServiceAndTakesTheMetricsQueueFromTheSettings) {
  {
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

  QL51::TPlatform::SetConfig("metricsfile", "user:queue.dat");
  zvtest::EngineServices services(zvtest::EngineServices::kAllServices);
  EXPECT_EQ(QL51::TMetricsManager::GetInstance()->GetQueueFile(), QL51::str("user:queue.dat"));
}

}  // namespace
