// The file-list downloader against a real server on 127.0.0.1, on the
// virtual clock: the order of fetching, files that need no fetching, the
// delays after a wrong digest, a failed request and a missing network, and
// a server that is down for a while.
#include "system/file_list_downloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/settings.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/file_bytes.h"
#include "support/http_recorder.h"
#include "support/virtual_clock.h"
#include "zv/file.h"

namespace {

TMd5Checksum DigestOf(const std::string& text) { return TMd5Checksum::Of(text.data(), text.size()); }

class DownloaderTest : public testing::Test {
 protected:
  // Steps the downloader (with a real pause for the network) until `done`;
  // false after `ms` of real time.
  bool StepUntil(const std::function<bool()>& done, int ms = 20000) {
    // The limit is in real time because the answers come over a real socket. The virtual clock
    // cannot serve here, as the tests move it by hand to control the retry delays.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tested before each step, so one that already holds causes no update.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      downloader.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Steps a while without waiting for anything.
  void StepFor(int ms) {
    // The condition never holds, so the full time is spent and the false result means nothing.
    StepUntil([] { return false; }, ms);
  }
  std::vector<std::string> Paths(const zvtest::HttpRecorder& server) {
    std::vector<std::string> paths;
    for (const auto& request : server.RequestList()) paths.push_back(request.path);
    return paths;
  }
  // The real path of a file that the downloader knows as "user:dl/<name>".
  std::string Local(const std::string& name) { return services.UserDir() + "/dl/" + name; }

  // Members are built in this order and destroyed in reverse, so the clock, the services and the
  // server outlive the downloader that uses them.
  zvtest::VirtualClock clock;
  zvtest::EngineServices services;
  zvtest::HttpRecorder server;
  TFileListDownloader downloader;
};

TEST_F(DownloaderTest, FetchesTheLastQueuedFirstAndSkipsFilesThatAlreadyMatch) {
  ASSERT_NE(server.Port(), 0);
  for (const char* name : {"A", "B", "C"}) server.Answer(std::string("/") + name, {200, {}, std::string("body of ") + name, "", {}});

  // The file on disk already has the digest asked for, so AddFile returns false and queues
  // nothing.
  std::ofstream(services.UserDir() + "/have.txt") << "body of A";
  EXPECT_FALSE(downloader.AddFile((server.Site() + "/A").c_str(), "user:have.txt", 0, DigestOf("body of A")));
  EXPECT_TRUE(downloader.GetPending().empty());

  // The priorities do not decide the order: B has the highest, yet C is fetched first because it
  // was queued last.
  const int priorities[] = {1, 9, 5};
  int i = 0;
  for (const char* name : {"A", "B", "C"}) {
    EXPECT_TRUE(downloader.AddFile((server.Site() + "/" + name).c_str(), (std::string("user:dl/") + name).c_str(),
                                   priorities[i++], DigestOf(std::string("body of ") + name)));
  }
  // Queued files wait until the downloader is released. It pauses itself again once the list is
  // finished, as the last check shows.
  EXPECT_TRUE(downloader.IsPaused());
  downloader.SetPaused(false);
  ASSERT_TRUE(StepUntil([&] { return downloader.GetDone().size() == 3; }));
  EXPECT_EQ(Paths(server), (std::vector<std::string>{"/C", "/B", "/A"}));
  std::vector<std::string> done;
  for (const auto& entry : downloader.GetDone()) done.push_back(entry.mLocalFile.get_utf8());
  EXPECT_EQ(done, (std::vector<std::string>{"user:dl/C", "user:dl/B", "user:dl/A"}));
  EXPECT_EQ(zvtest::ReadFile(Local("B")), "body of B");
  EXPECT_TRUE(downloader.IsPaused());
}

TEST_F(DownloaderTest, ARetryStartsWhenItsDelayHasPassed) {
  // The delay in milliseconds depends on the kind of failure: 5000 after a wrong digest, 60000
  // after a failed request.
  const struct {
    const char* name;
    zvtest::HttpAnswer first;
    unsigned delay;
    const char* warning;
  } cases[] = {
      {"a wrong digest", {200, {}, "not the file", "", {}}, 5000, "does not match its digest"},
      {"a failed request", {500, {}, "broken", "", {}}, 60000, "the server answered 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A server for each case, so the request counts below start from zero.
    zvtest::HttpRecorder local;
    ASSERT_NE(local.Port(), 0);
    local.AnswerInTurn("/f", {c.first, {200, {}, "the file", "", {}}});
    zvtest::DebugCapture debug;
    // Empties the finished list of the case before, so that a size of 1 below means this case's
    // file.
    downloader.Clear();
    // The name differs per case (f5000, f60000). With one name, the good file left by the first
    // case would match the digest and the second case would fetch nothing.
    const std::string name = std::string("f") + std::to_string(c.delay);
    downloader.AddFile((local.Site() + "/f").c_str(), ("user:dl/" + name).c_str(), 0, DigestOf("the file"));
    downloader.SetPaused(false);
    // The warning marks the failure, and the virtual clock has not moved since the request, so the
    // delay counts from a known moment.
    ASSERT_TRUE(StepUntil([&] { return debug.Contains(c.warning); })) << debug.Text();
    EXPECT_FALSE(std::filesystem::exists(Local(name)));
    // One millisecond short of the delay, for example 4999 of 5000, there must still be a single
    // request. The last millisecond releases the retry.
    clock.Advance(c.delay - 1);
    StepFor(300);
    EXPECT_EQ(local.RequestList().size(), 1u);
    EXPECT_TRUE(downloader.GetDone().empty());
    clock.Advance(1);
    ASSERT_TRUE(StepUntil([&] { return downloader.GetDone().size() == 1; }));
    EXPECT_EQ(local.RequestList().size(), 2u);
    EXPECT_EQ(zvtest::ReadFile(Local(name)), "the file");
  }
}

TEST_F(DownloaderTest, WithoutANetworkNothingIsLookedAtFor60Seconds) {
  ASSERT_NE(server.Port(), 0);
  server.Answer("/f", {200, {}, "the file", "", {}});
  downloader.AddFile((server.Site() + "/f").c_str(), "user:dl/f", 0, DigestOf("the file"));
  hostkit::Settings::Current().networkReachable = false;
  // Even paused, the network is checked.
  downloader.Update();
  // The network is back at once, but the wait that began with the update above still runs its full
  // 60000 ms.
  hostkit::Settings::Current().networkReachable = true;
  clock.Advance(59999);
  downloader.SetPaused(false);
  StepFor(300);
  EXPECT_TRUE(server.RequestList().empty());
  clock.Advance(1);
  ASSERT_TRUE(StepUntil([&] { return downloader.GetDone().size() == 1; }));
}

TEST_F(DownloaderTest, AServerDownForTwoMinutesThenUpCompletesTheList) {
  // This server is started to obtain a free port and then closed, so the downloads below go to an
  // address where nobody listens.
  std::unique_ptr<zvtest::HttpRecorder> gone(new zvtest::HttpRecorder());
  const int port = gone->Port();
  ASSERT_NE(port, 0);
  const std::string site = gone->Site();
  gone.reset();
  for (const char* name : {"A", "B"}) {
    downloader.AddFile((site + "/" + name).c_str(), (std::string("user:dl/") + name).c_str(), 0,
                       DigestOf(std::string("body of ") + name));
  }
  downloader.SetPaused(false);
  // Two virtual minutes in steps of one second, with a few real milliseconds in each for the
  // connection attempts to fail.
  for (int second = 0; second < 120; ++second) {
    StepFor(5);
    clock.Advance(1000);
  }
  EXPECT_TRUE(downloader.GetDone().empty());

  // The queued addresses contain the old port, so the new server has to get exactly that one.
  zvtest::HttpRecorder back(zvtest::HttpRecorder::kHttp, port);
  ASSERT_EQ(back.Port(), port);
  for (const char* name : {"A", "B"}) back.Answer(std::string("/") + name, {200, {}, std::string("body of ") + name, "", {}});
  // A retry delay may still be running when the server returns, so the virtual clock goes on in
  // seconds until both files are done, for two more minutes at most.
  for (int second = 0; second < 120 && downloader.GetDone().size() < 2; ++second) {
    StepUntil([&] { return downloader.GetDone().size() == 2; }, 30);
    clock.Advance(1000);
  }
  ASSERT_EQ(downloader.GetDone().size(), 2u);
  EXPECT_EQ(Paths(back), (std::vector<std::string>{"/B", "/A"}));
  EXPECT_EQ(zvtest::ReadFile(Local("A")), "body of A");
}

// A file that grows past the limit is stopped while it arrives (its last
// part never comes), deleted and dropped; the next file is fetched.
TEST_F(DownloaderTest, AFileAboveTheSizeLimitIsStoppedAndDropped) {
  ASSERT_NE(server.Port(), 0);
  zvtest::HttpAnswer endless;
  // The first part alone, 3000 bytes, passes the limit of 1000. The second waits at a gate that
  // stays shut during the download, so the transfer cannot end by itself.
  endless.chunks = {{std::string(3000, 'x'), ""}, {"never sent", "never"}};
  server.Answer("/big", endless);
  server.Answer("/A", {200, {}, "body of A", "", {}});
  downloader.SetMaxFileBytes(1000);
  downloader.AddFile((server.Site() + "/A").c_str(), "user:dl/A", 0, DigestOf("body of A"));
  // Queued last and therefore fetched first: A can arrive only if the oversized file gives up its
  // place.
  downloader.AddFile((server.Site() + "/big").c_str(), "user:dl/big", 0);
  zvtest::DebugCapture debug;
  downloader.SetPaused(false);
  ASSERT_TRUE(StepUntil([&] { return downloader.GetDone().size() == 1; }));
  EXPECT_EQ(Paths(server), (std::vector<std::string>{"/big", "/A"}));
  EXPECT_EQ(std::string(downloader.GetDone()[0].mLocalFile.get_utf8()), "user:dl/A");
  // The big file is in neither list, so it was dropped and not put back for a retry.
  EXPECT_TRUE(downloader.GetPending().empty());
  EXPECT_FALSE(std::filesystem::exists(Local("big")));
  EXPECT_TRUE(debug.Contains("more than the 1000 bytes")) << debug.Text();
  // Lets the held answer go before the fixture takes the server down.
  server.OpenGate("never");
}

}  // namespace
