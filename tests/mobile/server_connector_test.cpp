// The server connector and its analytics and e-mail services through the
// UI script's functions, against a real server on 127.0.0.1 that plays the
// game's server ("api/analytics/", "api/email/"); restarts are played by a
// fresh e-mail service reading the user defaults again.
#include "server/server_connector.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hostkit/run_loop.h"
#include "hostkit/settings.h"
#include "hostkit/user_defaults.h"
#include "server/analytics_service.h"
#include "server/email_service.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/form_fields.h"
#include "support/http_recorder.h"
#include "support/md5_hex.h"
#include "system/reco.h"
#include "zv/platform.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

namespace {

// The device hash is the MD5 of this identifier followed directly by the salt, and the analytics
// test computes the same value to compare.
const char kDeviceId[] = "00112233445566778899aabbccddeeff00112233";
const char kSalt[] = "test-salt-13c";

// A list of pairs rather than a map, because the order of the posted fields is part of what is
// tested.
typedef std::vector<std::pair<std::string, std::string>> TFields;


std::vector<std::string> Names(const TFields& fields) {
  std::vector<std::string> names;
  for (const auto& field : fields) names.push_back(field.first);
  return names;
}

// Returns the first match. The marker tells an absent field from one sent empty, such as "data"
// for an event without data.
std::string Field(const TFields& fields, const std::string& name) {
  for (const auto& field : fields)
    if (field.first == name) return field.second;
  return "(missing)";
}

class ServerTest : public testing::Test {
 protected:
  void SetUp() override {
    services.reset(new zvtest::EngineServices(zvtest::EngineServices::kAllServices));
    // Set before the connector is created, like the salt below, because the hash is made once from
    // both and then kept.
    hostkit::Settings::Current().deviceId = kDeviceId;
    script = QL51::TWindowManager::GetInstance()->GetScript();
    ASSERT_TRUE(script);
    ASSERT_NE(server.Port(), 0);
    UseServer(server.Site());
    QL51::TPlatform::SetConfig("gamehandle", "spindrell");
    QL51::TPlatform::SetConfig("portraitorientation", "0");
    TServerConnector::SetDeviceHashSalt(kSalt);
    // These single instances can outlive a test, so old ones are dropped before Create() and the
    // new ones start from this test's settings.
    EmailService::clearInstance();
    AnalyticsService::clearInstance();
    TServerConnector::Create();
  }
  void TearDown() override {
    // The services go first, while the run loop and the engine they work with still exist.
    EmailService::clearInstance();
    AnalyticsService::clearInstance();
    hostkit::RunLoop::Main().Reset();
    services.reset();
  }

  // Tests also call this after the connector exists, to move later requests to another server.
  // Both settings are needed because "servertype" picks which address applies.
  void UseServer(const std::string& site) {
    QL51::TPlatform::SetConfig("servertype", "SERVER_PROD");
    QL51::TPlatform::SetConfig("prodserver", (site + "/").c_str());
  }
  // The next start: the user defaults read again and a new e-mail service,
  // which posts what was not delivered.
  void Restart() {
    EmailService::clearInstance();
    const std::string home = hostkit::Settings::Current().home;
    // Asking for the defaults under another home makes them give up the copy held in memory, so
    // the next use under the real home reads the file again, as a new process would.
    hostkit::Settings::Current().home = elsewhere.path();
    hostkit::UserDefaults::Standard();
    hostkit::Settings::Current().home = home;
    TServerConnector::Create();
  }
  void Lua(const std::string& text) { script->DoLuaString(text.c_str()); }
  // The value travels through the Lua global gText as text, so a boolean arrives as "true" or
  // "false" and nil as "nil".
  std::string LuaText(const std::string& expression) {
    Lua("gText = tostring(" + expression + ")");
    return script->GetGlobalString("gText").get_utf8();
  }
  // A subscription whose callbacks append to the Lua global gOutcome.
  void Subscribe(const std::string& email, const std::string& profile) {
    // The values are pasted between single quotes, so they must not contain a quote or a
    // backslash. Each callback appends, for instance "success P1;", so a callback that runs twice
    // or in the wrong order shows.
    Lua("ServerSubscribeEmail{email = '" + email + "', profile = '" + profile +
        "', successcmd = function() gOutcome = (gOutcome or '') .. 'success " + profile +
        ";' end, errorcmd = function() gOutcome = (gOutcome or '') .. 'error " + profile +
        ";' end, cancelcmd = function() end}");
  }
  std::string Outcome() { return LuaText("gOutcome or ''"); }
  // Turns the main run loop, where requests complete, until `done`.
  bool TurnUntil(const std::function<bool()>& done) {
    // Real time, because the answers come over real sockets. The 20 seconds matter only on
    // failure, since the loop ends as soon as the condition holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      hostkit::RunLoop::Main().RunOnce();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Keeps the order of arrival, which for requests running side by side need not be the order they
  // were made in.
  std::vector<TFields> Posts(const std::string& path) {
    std::vector<TFields> posts;
    for (const zvtest::HttpRequest& request : server.RequestList())
      if (request.method == "POST" && request.path == path) posts.push_back(zvtest::FormFields(request.body));
    return posts;
  }
  bool Sent(const std::string& profile) { return EmailService::getInstance()->hasAlreadySentEmail(profile.c_str()); }

  zvtest::HttpRecorder server;
  zvtest::TempDir elsewhere;
  std::unique_ptr<zvtest::EngineServices> services;
  // Borrowed from the window manager, so it must not be used after the services are reset.
  QL51::TWindowScript* script = nullptr;
};

TEST_F(ServerTest, AnalyticsEventsPostTheirFieldsInOrderWithIdentitiesKeptAcrossRestarts) {
  zvtest::DebugCapture debug;
  // The "=" and "&" would split the form if they were sent unescaped; the data has to come back as
  // the single field "score=5&x".
  Lua("ServerSendAnalyticEventWithData('level_won', 'score=5&x')");
  Lua("ServerSendAnalyticEvent('opened')");
  ASSERT_TRUE(TurnUntil([&] { return server.RequestList().size() >= 2; }));
  std::vector<TFields> posts = Posts("/api/analytics/");
  ASSERT_EQ(posts.size(), 2u);
  // The two requests run side by side and may arrive either way round.
  if (Field(posts[0], "event_type") != "level_won") std::swap(posts[0], posts[1]);
  const std::vector<std::string> order = {"game", "install_id", "dh", "event_type", "data"};
  EXPECT_EQ(Names(posts[0]), order);
  EXPECT_EQ(Names(posts[1]), order);
  EXPECT_EQ(Field(posts[0], "game"), "spindrell");
  EXPECT_EQ(Field(posts[0], "event_type"), "level_won");
  EXPECT_EQ(Field(posts[0], "data"), "score=5&x");
  EXPECT_EQ(Field(posts[1], "event_type"), "opened");
  EXPECT_EQ(Field(posts[1], "data"), "");

  const std::string installId = Field(posts[0], "install_id");
  const std::string hash = Field(posts[0], "dh");
  // 32 hex digits and 4 hyphens, with the letters in capitals.
  EXPECT_EQ(installId.size(), 36u);
  EXPECT_EQ(installId.find_first_not_of("0123456789ABCDEF-"), std::string::npos);
  EXPECT_EQ(hash, zvtest::Md5Hex(std::string(kDeviceId) + kSalt));
  EXPECT_EQ(Field(posts[1], "install_id"), installId);
  EXPECT_EQ(LuaText("RetrieveDeviceHash()"), hash);

  // Made once: the next run keeps both, even on another device identifier.
  hostkit::Settings::Current().deviceId = "ffffffffffffffffffffffffffffffffffffffff";
  Restart();
  EXPECT_EQ(TServerConnector::GetInstance()->RetrieveAppUUID().get_utf8(), installId);
  EXPECT_EQ(LuaText("RetrieveDeviceHash()"), hash);

  // Gives late log lines about 100 ms to appear before the checks that neither identity was
  // logged.
  for (int i = 0; i < 100; ++i) {
    hostkit::RunLoop::Main().RunOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(debug.Contains(installId)) << debug.Text();
  EXPECT_FALSE(debug.Contains(hash)) << debug.Text();
}

TEST_F(ServerTest, OneServerTableForTheConnectorAndTheUpdater) {
  QL51::TPlatform::SetConfig("prodserver", "http://prod/");
  QL51::TPlatform::SetConfig("stageserver", "http://stage/");
  QL51::TPlatform::SetConfig("devserver", "http://dev/");
  // With an empty or unknown type the connector falls back to the production server, while the
  // updater gets an empty address.
  const struct {
    const char* type;
    const char* connector;
    const char* updater;
  } cases[] = {
      {"SERVER_PROD", "http://prod/", "http://prod/"},
      {"SERVER_STAGE", "http://stage/", "http://stage/"},
      {"SERVER_DEV", "http://dev/", "http://dev/"},
      {"", "http://prod/", ""},
      {"SERVER_QA", "http://prod/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    QL51::TPlatform::SetConfig("servertype", c.type);
    EXPECT_EQ(std::string(TServerConnector::GetServerHostname().get_utf8()), c.connector);
    EXPECT_EQ(std::string(TReco::GetServerHostname().get_utf8()), c.updater);
  }
}

TEST_F(ServerTest, TestGroupsFollowTheDigestAndTheCrossPromotionAddressUsesThem) {
  const std::string installId = TServerConnector::GetInstance()->RetrieveAppUUID().get_utf8();
  for (const char* test : {"crosssell", "price", "tutorial", "x"}) {
    SCOPED_TRACE(test);
    const std::string digest = zvtest::Md5Hex(std::string(test) + installId);
    // The first two hex digits form one byte, and its lowest bit picks the group: "3f" is 63, odd,
    // so B; "a4" is 164, even, so A.
    const std::string expected = (std::stoi(digest.substr(0, 2), nullptr, 16) & 1) ? "B" : "A";
    EXPECT_EQ(LuaText(std::string("GetGroupForTest('") + test + "')"), expected);
    // Asked a second time on purpose: a test's group must not change between calls.
    EXPECT_EQ(LuaText(std::string("GetGroupForTest('") + test + "')"), expected);
  }
  const std::string group = LuaText("GetGroupForTest('crosssell')");
  const std::string base = server.Site() + "/moregames/spindrell/" + group;
  EXPECT_EQ(LuaText("ServerGetCrosssellUrl()"), base);
  QL51::TPlatform::SetConfig("portraitorientation", "1");
  EXPECT_EQ(LuaText("ServerGetCrosssellUrl()"), base + "?portrait=yes");
}

TEST_F(ServerTest, EmailAddressSyntax) {
  // The last label must be 2 to 4 letters in these cases: "bc", "com" and "info" pass, while "c",
  // "museum" and "c0m", which holds a digit, fail.
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"ann@example.com", true},
      {"a.b+c_d$e-f!&*/=?^|~#@mail.example.info", true},
      {"9@x9.y-z.co", true},
      {"_x@a.bc", true},
      {"ann@example.museum", false},     // five-letter ending
      {"ann@exa-.com", false},           // a label ending in a hyphen
      {"ann@-exa.com", false},           // a label starting with one
      {"ann @example.com", false},       // a blank
      {"ann@example.com ", false},
      {"ann@example", false},            // no ending after a label
      {"ann@.com", false},               // an empty label
      {"ann@example..com", false},
      {".ann@example.com", false},       // may not start with "."
      {"!ann@example.com", false},
      {"@example.com", false},
      {"ann@@example.com", false},
      {"ann@example.c0m", false},
      {"ann@example.c", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LuaText(std::string("ServerIsValidEmail('") + c.text + "')"), c.valid ? "true" : "false");
  }
}

TEST_F(ServerTest, ADeliveredSubscriptionRunsSuccessAndStaysDeliveredUntilTheAddressChanges) {
  zvtest::DebugCapture debug;
  Subscribe("ann@example.com", "P1");
  ASSERT_TRUE(TurnUntil([&] { return !Outcome().empty(); }));
  EXPECT_EQ(Outcome(), "success P1;");
  const std::vector<TFields> posts = Posts("/api/email/");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(Names(posts[0]), (std::vector<std::string>{"game", "install_id", "dh", "email", "profile_id"}));
  EXPECT_EQ(Field(posts[0], "email"), "ann@example.com");
  EXPECT_EQ(Field(posts[0], "profile_id"), "P1");
  EXPECT_TRUE(Sent("P1"));
  EXPECT_EQ(LuaText("ServerHasPlayerEmail('P1')"), "true");
  EXPECT_EQ(LuaText("ServerGetPlayerEmail('P1')"), "ann@example.com");
  EXPECT_EQ(LuaText("ServerHasPlayerEmail('P2')"), "false");
  EXPECT_EQ(LuaText("ServerGetPlayerEmail('P2')"), "");

  // The same address again keeps its state; a new one is undelivered
  // until it is posted, and nothing is sent again at the next start for a
  // delivered profile.
  EmailService::getInstance()->storeEmail("ann@example.com", "P1");
  EXPECT_TRUE(Sent("P1"));
  // Storing posts nothing by itself; it marks the new address as undelivered until a subscription
  // or the next start sends it.
  EmailService::getInstance()->storeEmail("ann@example.org", "P1");
  EXPECT_FALSE(Sent("P1"));
  Subscribe("ann@example.org", "P1");
  ASSERT_TRUE(TurnUntil([&] { return Sent("P1"); }));
  Restart();
  for (int i = 0; i < 100; ++i) hostkit::RunLoop::Main().RunOnce();
  // The two posts are the two subscriptions for P1. A resend of the delivered address after the
  // restart would make a third.
  EXPECT_EQ(Posts("/api/email/").size(), 2u);

  // An empty address is still stored and posted, with a line that names
  // neither value.
  Subscribe("", "P3");
  ASSERT_TRUE(TurnUntil([&] { return Sent("P3"); }));
  EXPECT_TRUE(debug.Contains("ServerSubscribeEmail: the table gives no e-mail address"));
  // This prefix is shared by both addresses used above, so one check covers them.
  EXPECT_FALSE(debug.Contains("ann@example")) << debug.Text();
  EXPECT_FALSE(debug.Contains(TServerConnector::GetInstance()->RetrieveAppUUID().get_utf8())) << debug.Text();
}

TEST_F(ServerTest, AnUndeliveredAddressRunsErrorAndIsPostedOnceAtTheNextStart) {
  const struct {
    const char* name;
    bool serverUp;
  } cases[] = {{"the server answers 500", true}, {"no server", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string profile = c.serverUp ? "P500" : "Pdown";
    // A server of its own for the failing answer, which keeps failed posts out of the log that is
    // counted below.
    zvtest::HttpRecorder local;
    ASSERT_NE(local.Port(), 0);
    local.Answer("/api/email/", {500, {}, "broken", "", {}});
    UseServer(c.serverUp ? local.Site() : zvtest::RefusingSite());
    // Lua globals last across the turns of this loop, so the first case's outcome would otherwise
    // end the next wait at once.
    Lua("gOutcome = nil");
    Subscribe("bob@example.com", profile);
    ASSERT_TRUE(TurnUntil([&] { return !Outcome().empty(); }));
    EXPECT_EQ(Outcome(), "error " + profile + ";");
    EXPECT_FALSE(Sent(profile));

    // The next start, with the server back: posted once, then delivered.
    UseServer(server.Site());
    // Posts add up over the cases: the count goes from 0 to 1 for P500 and from 1 to 2 for Pdown.
    // A second post for P500, delivered by then, would break the second count.
    const size_t before = Posts("/api/email/").size();
    Restart();
    ASSERT_TRUE(TurnUntil([&] { return Sent(profile); }));
    const std::vector<TFields> posts = Posts("/api/email/");
    ASSERT_EQ(posts.size(), before + 1);
    EXPECT_EQ(Field(posts.back(), "profile_id"), profile);
    EXPECT_EQ(Field(posts.back(), "email"), "bob@example.com");
    // The resend has no script callback.
    EXPECT_EQ(Outcome(), "error " + profile + ";");
  }
}

TEST_F(ServerTest, AStartUpResendThatEndsFirstRunsNoScriptCallback) {
  // Stored but not posted, so the restart below finds an undelivered address to send.
  EmailService::getInstance()->storeEmail("old@example.com", "P1");
  // The resend is answered at once; the subscription made after it waits
  // for its gate. The subscription is made once the resend shows in the
  // server's log, by which time the server has chosen the resend's answer.
  server.AnswerInTurn("/api/email/", {{200, {}, "ok", "", {}}, {200, {}, "", "", {{"late", "gate"}}}});
  Restart();
  ASSERT_TRUE(TurnUntil([&] { return server.RequestList().size() >= 1; }));
  Subscribe("new@example.com", "P2");
  ASSERT_TRUE(TurnUntil([&] { return Sent("P1"); }));
  // Extra turns in which a callback wrongly tied to the resend would run and show in the outcome.
  // P2 can't finish yet, because its gate is still closed.
  for (int i = 0; i < 50; ++i) hostkit::RunLoop::Main().RunOnce();
  EXPECT_EQ(Outcome(), "");
  // Lets the subscription's own answer through, and its success callback must now run exactly
  // once.
  server.OpenGate("gate");
  ASSERT_TRUE(TurnUntil([&] { return !Outcome().empty(); }));
  EXPECT_EQ(Outcome(), "success P2;");
  EXPECT_TRUE(Sent("P2"));
}

}  // namespace
