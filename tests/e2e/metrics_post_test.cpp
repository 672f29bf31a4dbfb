// The game's metrics reach the metrics server: a bundle whose start-up script
// records metrics and asks for a post, run headless, against a server the
// test starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <string>
#include <thread>

#include "e2e/live_game.h"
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

// On the virtual clock a headless game passes half a minute of its time in a
// moment, while the server lives in real time: a post the server answers a
// moment later is still waited for, since a transfer's time-out counts real
// seconds, and its answer removes the batch.
TEST(MetricsPost, APostIsWaitedForInRealTimeWhileTheGamesClockRunsAhead) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  zvtest::HttpAnswer later;
  later.chunks = {{"ok", "answer"}};
  server.Answer("/services/record_metric.php", later);
  e2e::LiveGame game;
  game.env["HOSTKIT_NETWORK"] = "1";
  std::string settings = zvtest::ReadFile(game.bundle + "/assets/settings.xml");
  settings.insert(settings.find("</settings>"), "<metricsurl>" + server.Site() +
                                                    "/services/record_metric.php</metricsurl>"
                                                    "<metricsid>E2E-2</metricsid>");
  zvtest::WriteFile(game.bundle + "/assets/settings.xml", settings);
  game.AfterMain("RecordMetric('GameStarted', {level = 1})\nPostMetrics()");
  game.Begin();
  ASSERT_TRUE(game.FrameAt(1000, "posted"));
  ASSERT_TRUE(server.WaitForRequests(1, 20000));
  // Thirty seconds of the game, on coarse frames, before the server answers.
  game.Send("1100 frame-step 1000\n");
  ASSERT_TRUE(game.FrameAt(31000, "half_a_minute_on"));
  server.OpenGate("answer");
  // The answer comes in real time, however loaded the machine: the game
  // goes on a frame at a time, a moment apart, until it says it has it.
  game.Send("31100 frame-step 16\n");
  const std::string answered = "TMetricsManager::Idle(reply=";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int at = 31100;
  while (zvtest::ReadFile(game.Log()).find(answered) == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(game.FrameAt(at += 16, "answered"));
  }
  ASSERT_TRUE(game.FrameAt(at + 400, "answered"));
  const e2e::RunResult result = game.Finish();
  EXPECT_FALSE(result.Has("nothing received")) << result.output;
  EXPECT_TRUE(result.Has("TMetricsManager::Idle(reply=\"ok\")")) << result.output;
  EXPECT_EQ(server.RequestList().size(), 1u);
}

}  // namespace
