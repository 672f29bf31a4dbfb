// The game's metrics reach the metrics server: a bundle whose start-up script
// records metrics and asks for a post, run headless, against a server the
// test starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/run_program.h"
#include "support/http_recorder.h"

namespace {

TEST(MetricsPost, RecordedMetricsArePostedOnceAndLeaveTheQueue) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  e2e::Run run;
  const std::string bundle = run.CopyBundle();
  std::ofstream(bundle + "/assets/settings.xml")
      << "<settings><metricsurl>" << server.Site() << "/services/record_metric.php</metricsurl>"
      << "<metricsid>E2E-1</metricsid></settings>";
  std::filesystem::create_directories(bundle + "/assets/scripts");
  std::ofstream(bundle + "/assets/scripts/main.lua")
      << "RecordMetric('GameStarted', {level = 1})\nRecordMetric('Menu', {choice = 'play'})\nPostMetrics()\n";
  // The reply comes in real time: frames paced at 60 a second give it two
  // seconds however fast a frame is made (one that is not drawn takes well
  // under a millisecond).
  run.env.erase("HOSTKIT_VIRTUAL_CLOCK");
  run.env["HOSTKIT_FRAME_LIMIT"] = "120";

  const e2e::RunResult result = run.Start(ZV_SPINDRELL_EXE);
  ASSERT_EQ(result.status, 0) << result.output;
  ASSERT_TRUE(server.WaitForRequests(1, 5000)) << result.output;
  const std::vector<zvtest::HttpRequest> requests = server.RequestList();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/services/record_metric.php");
  const std::string& body = requests[0].body;
  EXPECT_NE(body.find("metricsId:\"E2E-1\""), std::string::npos) << body;
  EXPECT_NE(body.find("name=\"GameStarted\", { \"level\":1 }}, { id:\"click\""), std::string::npos) << body;
  EXPECT_NE(body.find("name=\"Menu\", { \"choice\":\"play\" }}]}"), std::string::npos) << body;
  // The answer removed the batch: nothing is left to keep at the end.
  EXPECT_TRUE(result.Has("TMetricsManager::Idle(reply=\"ok\")")) << result.output;
  EXPECT_FALSE(std::filesystem::exists(run.Home() + "/Documents/metrics.dat"));
}

}  // namespace
