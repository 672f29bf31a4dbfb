/*
 * Runs the exit-statistics functions against local HTTP servers. Whether to send is decided from a
 * config value, the stored postsettings.xml and, when asked for, settings fetched from the site;
 * the post then carries the records in metrics.txt. Tests steer this with config values and files
 * in the user folder, and judge it by the answers, the recorded requests and the debug log.
 * Shutting the engine services down can itself send, so the state a test leaves behind matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/file_bytes.h"
#include "support/http_recorder.h"
#include "support/silent_server.h"
#include "zv/platform.h"

using QL51::TPlatform;

namespace {

// Local dates as yyyymmdd, `days` from today.
int DateNumber(int days) {
  std::time_t t = std::time(nullptr) + days * 86400;
  std::tm local{};
  localtime_r(&t, &local);
  // Numeric order is date order this way. tm_year counts from 1900 and tm_mon from 0, so the
  // fields 100, 2 and 5 give 20000305.
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::string Settings(const std::string& until) {
  return "<postsettings><disablepostmetrics until=\"" + until + "\"/></postsettings>";
}

// `server` is declared before `services` and so destroyed after it: whatever the services send
// while shutting down still finds the server there.
class ExitStatisticsTest : public testing::Test {
 protected:
  // Replaces the whole file, so a second call in a test leaves nothing of the first text. The
  // temporary stream closes at the end of the statement, before the code under test reads the
  // file.
  void WriteUserFile(const std::string& name, const std::string& text) {
    std::ofstream(services.UserDir() + "/" + name, std::ios::binary) << text;
  }
  zvtest::HttpRecorder server;
  zvtest::EngineServices services;
};

TEST_F(ExitStatisticsTest, StoredSettingsDisableUntilTheirDate) {
  // With no stored file yet, nothing is disabled.
  EXPECT_FALSE(QL51::IsPostMetricsDisabledByPostSettings());
  // "-1" disables without an end. A date disables only while it lies ahead, so today's own date no
  // longer does. "0", a missing attribute, another element and XML cut off before its closing tags
  // all leave posting enabled.
  const struct {
    std::string text;
    bool disabled;
  } cases[] = {
      {Settings("-1"), true},
      {Settings(std::to_string(DateNumber(1))), true},
      {Settings(std::to_string(DateNumber(0))), false},
      {Settings(std::to_string(DateNumber(-1))), false},
      {Settings("0"), false},
      {"<postsettings><disablepostmetrics/></postsettings>", false},
      {"<postsettings><other until=\"-1\"/></postsettings>", false},
      {"<postsettings><disablepostmetrics until=\"-1\">", false},
  };
  for (const auto& c : cases) {
    WriteUserFile("postsettings.xml", c.text);
    zvtest::DebugCapture capture;
    EXPECT_EQ(QL51::IsPostMetricsDisabledByPostSettings(), c.disabled) << c.text;
  }
}

TEST_F(ExitStatisticsTest, EnabledOnlyByTheSettingAndNotWhenStoredSettingsSayNo) {
  TPlatform::SetConfig("postmetrics", "0");
  EXPECT_FALSE(QL51::IsPostMetricsEnabled(false));
  TPlatform::SetConfig("postmetrics", "1");
  EXPECT_TRUE(QL51::IsPostMetricsEnabled(false));
  WriteUserFile("postsettings.xml", Settings("-1"));
  EXPECT_FALSE(QL51::IsPostMetricsEnabled(false));
  // Set back before the fixture goes, because services that shut down with this setting at "1"
  // send the statistics.
  TPlatform::SetConfig("postmetrics", "0");
}

TEST_F(ExitStatisticsTest, FetchedSettingsAreStoredAndDecide) {
  ASSERT_NE(server.Port(), 0);
  TPlatform::SetConfig("postmetrics", "1");
  TPlatform::SetConfig("site", server.Site().c_str());
  TPlatform::SetConfig("gamename", "spindrell");
  // One call both fetches and judges: the reply is stored, and its "-1" already makes this first
  // answer a no.
  server.SetReply(Settings("-1"));
  EXPECT_FALSE(QL51::IsPostMetricsEnabled(true));
  EXPECT_NE(server.Requests().find("\"path\": \"/servlet/postSettings?game=spindrell\""), std::string::npos)
      << server.Requests();

  // The stored settings stop the next answer before anything is fetched.
  EXPECT_FALSE(QL51::IsPostMetricsEnabled(true));

  // An empty stored file disables nothing, so the next call reaches the server again.
  // postsettingsparam then replaces the whole query: "?game=spindrell" becomes "?g=x".
  WriteUserFile("postsettings.xml", "");
  TPlatform::SetConfig("postsettingsparam", "?g=x");
  server.SetReply(Settings("0"));
  EXPECT_TRUE(QL51::IsPostMetricsEnabled(true));
  EXPECT_NE(server.Requests().find("/servlet/postSettings?g=x"), std::string::npos) << server.Requests();
  TPlatform::SetConfig("postmetrics", "0");
}

TEST_F(ExitStatisticsTest, PostsTheRecordsCutAt64KiBWithTheGameFacts) {
  ASSERT_NE(server.Port(), 0);
  TPlatform::SetConfig("site", server.Site().c_str());
  // The space here and the ampersand below tell the two outputs apart: the form carries them as
  // %20 and %26, the log line as they are.
  TPlatform::SetConfig("zvgamehandle", "spin dl");
  TPlatform::SetConfig("portalname", "p&q");
  TPlatform::SetConfig("postmetricsid", "id-7");

  // Nothing to send: no request.
  QL51::PostMetrics();
  // The call before had no metrics.txt at all; this one finds an empty file.
  WriteUserFile("metrics.txt", "");
  QL51::PostMetrics();
  EXPECT_EQ(server.Requests(), "");

  // Four bytes over the limit of 65536, so "TAIL" is exactly what must be cut.
  WriteUserFile("metrics.txt", std::string(65536, 'a') + "TAIL");
  zvtest::DebugCapture capture;
  QL51::PostMetrics();
  const std::string line = capture.Text();
  EXPECT_NE(line.find("PostMetrics{ game = 'spin dl', game_version = '1.0', game_variant = 'macintosh', "
                      "portalname = 'p&q', guid = 'id-7' }"),
            std::string::npos)
      << line;
  const std::string requests = server.Requests();
  EXPECT_NE(requests.find("\"method\": \"POST\", \"path\": \"/servlet/exitStats\""), std::string::npos) << requests;
  // The closing quote right after the last 'a' pins the end of the body, so a longer post would
  // not match.
  const std::string form = "game=spin%20dl&game_version=1.0&game_variant=macintosh&portalname=p%26q&guid=id-7"
                           "&game_data=" +
                           std::string(65536, 'a') + "\"";
  EXPECT_NE(requests.find(form), std::string::npos);
  EXPECT_EQ(requests.find("TAIL"), std::string::npos);
}

// A settings request that fails (no server, or an error page) is one
// warning line each time, naming the request: the file it did not bring is
// not said missing, and the posting goes on as the stored settings say.
TEST_F(ExitStatisticsTest, AFailedSettingsRequestIsOneWarningLineEachTime) {
  ASSERT_NE(server.Port(), 0);
  TPlatform::SetConfig("postmetrics", "1");
  TPlatform::SetConfig("gamename", "spindrell");
  zvtest::HttpAnswer failing;
  failing.status = 500;
  server.Answer("*", failing);
  // Refused, error page, refused again: the third round shows that the warning is not held back
  // after its first time. No round leaves a settings file, so each starts from the same state and
  // answers yes.
  for (const std::string& site : {zvtest::RefusingSite(), server.Site(), zvtest::RefusingSite()}) {
    TPlatform::SetConfig("site", site.c_str());
    zvtest::DebugCapture capture;
    EXPECT_TRUE(QL51::IsPostMetricsEnabled(true)) << site;
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u) << capture.Text();
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the reason after "failed: " open.
    EXPECT_EQ(lines[0].rfind("Warning: HTTP request to " + site + "/servlet/postSettings?game=spindrell failed: ", 0),
              0u)
        << lines[0];
  }
  EXPECT_FALSE(std::ifstream(services.UserDir() + "/postsettings.xml").good());
  TPlatform::SetConfig("postmetrics", "0");
}

// A server that takes the requests and never answers holds the program's
// end about a second, not the HTTP client's 15 s: the settings request is
// given up and nothing is posted, and a post on its own is given up too;
// the records stay in their file for a later end.
TEST_F(ExitStatisticsTest, ASilentServerIsGivenUpAfterASecond) {
  zvtest::SilentServer silent;
  ASSERT_NE(silent.Port(), 0);
  TPlatform::SetConfig("postmetrics", "1");
  TPlatform::SetConfig("site", silent.Host().c_str());
  WriteUserFile("metrics.txt", "LevelEnd,1\n");
  using Clock = std::chrono::steady_clock;
  zvtest::DebugCapture capture;
  Clock::time_point start = Clock::now();
  // Silence answers no, unlike the refused or failed request of the test above, which answers yes.
  EXPECT_FALSE(QL51::IsPostMetricsEnabled(true));
  // Three seconds leave a slow machine room above the 1000 ms limit and still lie far below the
  // client's 15 s.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_NE(capture.Text().find("Warning: the exit-statistics server has not answered within 1000 ms; nothing is sent "
                                "now"),
            std::string::npos)
      << capture.Text();
  start = Clock::now();
  QL51::PostMetrics();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_NE(capture.Text().find("Warning: the exit statistics were not taken within 1000 ms; they are sent at a "
                                "later end"),
            std::string::npos)
      << capture.Text();
  // One connection for the settings request and one for the post, so neither was tried again.
  EXPECT_EQ(silent.Connections(), 2);
  EXPECT_EQ(zvtest::ReadFile(services.UserDir() + "/metrics.txt"), "LevelEnd,1\n");
  TPlatform::SetConfig("postmetrics", "0");
}

TEST(ExitStatistics, SentAtShutdownOnlyWhenEnabled) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  // The requests are not cleared between rounds, so "0" goes first: a post recorded in the "1"
  // round could not be mistaken for one of its own.
  for (const char* enabled : {"0", "1"}) {
    {
      // The end of this inner block shuts the services down, and that alone triggers the sending;
      // the test never calls PostMetrics itself.
      zvtest::EngineServices services;
      TPlatform::SetConfig("site", server.Site().c_str());
      TPlatform::SetConfig("postmetrics", enabled);
      std::ofstream(services.UserDir() + "/metrics.txt") << "LevelEnd,1\n";
    }
    const bool posted = server.Requests().find("/servlet/exitStats") != std::string::npos;
    EXPECT_EQ(posted, enabled[0] == '1') << server.Requests();
  }
}

}  // namespace
