#include "zv/simple_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/debug_capture.h"
#include "support/http_recorder.h"

using QL51::TSimpleHttp;

namespace {

int Finish(TSimpleHttp& http) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = http.GetStatus();
  while (status == TSimpleHttp::kRunning && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    status = http.GetStatus();
  }
  return status;
}

int Get(const std::string& url, TSimpleHttp& http) {
  http.Init(url.c_str(), false, "");
  http.DoRequest(0);
  return Finish(http);
}

// The address can come from settings: only http and https are spoken.
TEST(SimpleHttp, SpeaksOnlyHttpAndHttps) {
  zvtest::DebugCapture lines;
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "dict://127.0.0.1/x", "gopher://127.0.0.1/"}) {
    TSimpleHttp http;
    EXPECT_EQ(Get(url, http), TSimpleHttp::kFailed) << url;
    EXPECT_EQ(http.GetBody(), "") << url;
  }
  EXPECT_EQ(lines.Count("failed: Unsupported protocol"), 4u) << lines.Text();
}

TEST(SimpleHttp, AReplyBodyOverTheCapFailsAndIsDropped) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  TSimpleHttp http;
  server.SetReply("small");
  EXPECT_EQ(Get(server.Site() + "/a", http), TSimpleHttp::kFinished);
  EXPECT_EQ(http.GetBody(), "small");

  zvtest::DebugCapture lines;
  server.SetReply(std::string((16u << 20) + 1, 'x'));
  EXPECT_EQ(Get(server.Site() + "/b", http), TSimpleHttp::kFailed);
  EXPECT_EQ(http.GetBody(), "");
  EXPECT_TRUE(lines.Contains("Warning: HTTP request to " + server.Site() + "/b failed: the reply is larger than"))
      << lines.Text();

  server.SetReply(std::string(16u << 20, 'x'));
  EXPECT_EQ(Get(server.Site() + "/c", http), TSimpleHttp::kFinished);
  EXPECT_EQ(http.GetBody().size(), 16u << 20);
}

}  // namespace
