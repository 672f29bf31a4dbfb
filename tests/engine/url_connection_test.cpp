/*
 * Checks how opening a link through the platform data plays out: which events reach the game and
 * which address the browser is finally given. The fixture swaps the game's event hook for a
 * recorder, and each test scripts a local HTTP server, opens a link and then turns the main run
 * loop by hand. Results arrive only while that loop turns, so expectations about them come after
 * the wait.
 */
#include "zv/url_connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/browser.h"
#include "hostkit/run_loop.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/http_recorder.h"
#include "zv/game_routines.h"
#include "zv/platform.h"
#include "zv/platform_data.h"

namespace {

// Global because the event hook is a plain function pointer, which cannot carry a fixture pointer.
std::vector<int> gEvents;

bool RecordEvent(const QL51::TEvent& event) {
  gEvents.push_back(static_cast<int>(event.mType));
  return true;
}

class UrlConnectionTest : public testing::Test {
 protected:
  // The event list and the browser's record outlive a single test, so both are emptied before the
  // hook is replaced.
  UrlConnectionTest() {
    gEvents.clear();
    hostkit::Browser::ClearOpened();
    mSavedEvent = gGameRoutines.mEvent;
    gGameRoutines.mEvent = &RecordEvent;
  }
  ~UrlConnectionTest() override {
    gGameRoutines.mEvent = mSavedEvent;
    hostkit::RunLoop::Main().Reset();
  }

  void Open(const std::string& url) {
    QL51::TPlatform::GetInstance()->GetPlatformData()->OpenBrowserExtended(url.c_str(), false, true);
  }
  // Turns the main run loop, where the loads report, until an event came
  // and then a little longer.
  void TurnUntilAnEvent() {
    // The deadline turns a load that never reports into a failed expectation instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (gEvents.empty() && std::chrono::steady_clock::now() < deadline) {
      hostkit::RunLoop::Main().RunOnce();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // These extra turns, at least 50 ms in all, give a surplus second event time to show up and
    // break the exact comparisons.
    for (int i = 0; i < 50; ++i) {
      hostkit::RunLoop::Main().RunOnce();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  zvtest::HttpRecorder server;
  zvtest::EngineServices services;
  bool (*mSavedEvent)(const QL51::TEvent&) = nullptr;
};

TEST_F(UrlConnectionTest, OpensTheAddressTheRedirectionsEndAt) {
  ASSERT_NE(server.Port(), 0);
  server.Answer("/a", zvtest::HttpAnswer::Redirect(302, "/b"));
  // The first hop is a relative path and the second a full address with a query, so /a leads to /b
  // and then to /c?x=1.
  server.Answer("/b", zvtest::HttpAnswer::Redirect(302, server.Site() + "/c?x=1"));
  server.SetReply("page");
  Open(server.Site() + "/a");
  // Nothing happens before the run loop turns.
  EXPECT_TRUE(gEvents.empty());
  TurnUntilAnEvent();
  // The braces build a one-element list, so a repeated event fails as well as a wrong one.
  EXPECT_EQ(gEvents, std::vector<int>{QL51::TEvent::kLinkOpened});
  EXPECT_EQ(hostkit::Browser::Opened(), std::vector<std::string>{server.Site() + "/c?x=1"});
  EXPECT_EQ(QL51::gUrlConnection->GetLatestURL(), QL51::str((server.Site() + "/c?x=1").c_str()));
}

TEST_F(UrlConnectionTest, ALoadThatFailsSendsFailure) {
  ASSERT_NE(server.Port(), 0);
  // A server may send the load anywhere; only web addresses are followed.
  server.Answer("/to-file", zvtest::HttpAnswer::Redirect(302, "file:///etc/passwd"));
  zvtest::DebugCapture lines;
  for (const std::string& url : {zvtest::RefusingSite() + "/x", server.Site() + "/to-file"}) {
    // Without this, the event from the previous address would end the wait at once.
    gEvents.clear();
    Open(url);
    TurnUntilAnEvent();
    EXPECT_EQ(gEvents, std::vector<int>{QL51::TEvent::kOpenLinkFailed}) << url;
  }
  // The browser's record is not cleared between rounds, so this covers both addresses.
  EXPECT_TRUE(hostkit::Browser::Opened().empty());
}

TEST_F(UrlConnectionTest, ASecondLinkCancelsTheFirst) {
  ASSERT_NE(server.Port(), 0);
  server.SetReply("page");
  Open(server.Site() + "/first");
  // The loop has not turned since the first call, so the first load has not reported yet.
  Open(server.Site() + "/second");
  TurnUntilAnEvent();
  EXPECT_EQ(gEvents, std::vector<int>{QL51::TEvent::kLinkOpened});
  EXPECT_EQ(hostkit::Browser::Opened(), std::vector<std::string>{server.Site() + "/second"});
}

}  // namespace
