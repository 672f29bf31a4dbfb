/*
 * Drives a TSimpleHttp request through its life against servers the tests set up themselves, and
 * checks its status, contents, saved file and log lines along with what the server recorded. A
 * request is set up with Init and any AddArg calls, or with Post, and then moves on while
 * GetStatus is polled until it leaves kRunning. Time-out tests swap the transfer clock for one
 * moved by hand, so 15 seconds of silence cost no real waiting. Polling loops keep their own
 * real-time deadlines, so a hung transfer ends in a failed check. The last test covers only how a
 * download picks a free file name.
 */
#include "zv/simple_http.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "apple/http/url_download.h"
#include "core/http/transfer_clock.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/file_bytes.h"
#include "support/http_recorder.h"
#include "support/silent_server.h"
#include "support/virtual_clock.h"

using QL51::TSimpleHttp;
using zvtest::HttpAnswer;

namespace {

// Polls only, as the exit statistics wait: no run loop turns.
int Finish(TSimpleHttp& http) {
  // The deadline uses the steady clock, not the transfer clock, which a test may have stopped.
  // When it passes, kRunning is returned and the caller's check fails instead of hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = http.GetStatus();
  while (status == TSimpleHttp::kRunning && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    status = http.GetStatus();
  }
  return status;
}

// Polls (real time, the clock standing still) until `bytes` have come.
bool Receive(TSimpleHttp& http, int bytes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The count is read before the status, and the GetStatus call below moves the transfer on. Use
  // this on replies still held open: if the poll that brings the last wanted byte also ends the
  // request, the result is false.
  while (http.GetBytesReceived() < bytes) {
    if (http.GetStatus() != TSimpleHttp::kRunning || std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The clock of network time-outs, standing still until the test moves it.
class TransferClock {
 public:
  // The hook takes a plain function, so the time has to live in a static, and two of these alive
  // at once would share it. Copying is barred because a copy's destructor would take the hook out
  // too early.
  TransferClock() { QL51::zvSetTransferMsSource(&Now); }
  ~TransferClock() { QL51::zvSetTransferMsSource(nullptr); }
  TransferClock(const TransferClock&) = delete;
  TransferClock& operator=(const TransferClock&) = delete;
  void Advance(unsigned ms) { sNow += ms; }

 private:
  static unsigned Now() { return sNow; }
  // The value is not reset between tests in one process; each test goes on from where the last one
  // stopped. Only differences matter, so tests must advance it and not expect a given time.
  static inline unsigned sNow = 1000;
};

// With no file name the body is kept in memory for GetContents; with one it goes to that file. The
// request object belongs to the caller, who can read the outcome after the return.
int Get(const std::string& url, TSimpleHttp& http, const std::string& file = "") {
  http.Init(url.c_str(), false, file.c_str());
  http.DoRequest(0);
  return Finish(http);
}

// The length comes from the byte count, so a zero byte does not cut the text short. The "<null>"
// marker keeps missing contents apart from an empty body.
std::string ReplyContents(TSimpleHttp& http) {
  const char* contents = http.GetContents();
  return contents ? std::string(contents, http.GetBytesReceived()) : std::string("<null>");
}

std::string RandomBody(size_t size) {
  // A fixed seed gives the same bytes on every run, so a mismatch can be repeated. The values
  // cover the whole byte range, line ends and zeros included, which would show up any text-mode
  // handling.
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// The address can come from settings: only http and https are spoken.
TEST(SimpleHttp, SpeaksOnlyHttpAndHttps) {
  zvtest::DebugCapture lines;
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "dict://127.0.0.1/x", "gopher://127.0.0.1/"}) {
    TSimpleHttp http;
    EXPECT_EQ(Get(url, http), TSimpleHttp::kFailed) << url;
    EXPECT_EQ(http.GetContents(), nullptr) << url;
  }
  // Four addresses and four lines: each refusal is logged exactly once.
  EXPECT_EQ(lines.Count("failed: Unsupported protocol"), 4u) << lines.Text();
}

TEST(SimpleHttp, StatusWithoutARequestAndBeforeItStarts) {
  TSimpleHttp http;
  // An object that was never given a request reads as failed, while one set up but not started
  // reads as running. A caller that polls without DoRequest would therefore wait for ever.
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFailed);
  // An argument added before any Init must do no harm.
  http.AddArg("a", "b");
  http.Init("http://127.0.0.1:1/", false, "");
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kRunning);
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kRunning);
  EXPECT_EQ(http.GetContents(), nullptr);
}

TEST(SimpleHttp, FormArgumentsReachTheServerEncoded) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  // Values are escaped byte by byte as % and two upper-case hex digits, so a space becomes %20 and
  // not a plus sign, and a carriage return %0D. Names go out as they are: "n=m&o" keeps its = and
  // &. The two UTF-8 bytes of the accented letter also pass unchanged.
  const struct {
    std::vector<std::pair<std::string, std::string>> args;
    std::string form;
  } cases[] = {
      {{{"a", "x y"}, {"b", "1&2"}}, "a=x%20y&b=1%262"},
      {{{"v", " \"#$%&+,/:;<=>?@[\\]^`{|}"}},
       "v=%20%22%23%24%25%26%2B%2C%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D"},
      {{{"v", "~*-._!'()"}}, "v=~*-._!'()"},
      {{{"n=m&o", "1"}}, "n=m&o=1"},
      {{{"v", "caf\xC3\xA9"}}, "v=caf\xC3\xA9"},
      // Control characters would break the request's lines.
      {{{"v", "a\tb\r\nc\x7F"}}, "v=a%09b%0D%0Ac%7F"},
  };
  zvtest::DebugCapture lines;
  for (const auto& c : cases) {
    TSimpleHttp post;
    post.Init((server.Site() + "/form").c_str(), true, "");
    for (const auto& arg : c.args) post.AddArg(arg.first.c_str(), arg.second.c_str());
    post.DoRequest(0);
    // This has to stop the test on failure, since without a recorded request back() below would
    // have nothing to return.
    ASSERT_EQ(Finish(post), TSimpleHttp::kFinished) << c.form;
    const zvtest::HttpRequest request = server.RequestList().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, c.form);
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded") << c.form;
  }
  // A GET carries them as its query, added to one the address already has.
  server.SetReply("page");
  TSimpleHttp get;
  get.Init((server.Site() + "/q").c_str(), false, "");
  get.AddArg("a", "x y");
  get.AddArg("b", "1&2");
  get.DoRequest(0);
  ASSERT_EQ(Finish(get), TSimpleHttp::kFinished);
  // The same object is set up anew. Init must drop the arguments a and b of the first request, or
  // they would turn up in this query as well.
  get.Init((server.Site() + "/q?z=1").c_str(), false, "");
  get.AddArg("a", "x y");
  get.DoRequest(0);
  ASSERT_EQ(Finish(get), TSimpleHttp::kFinished);
  const std::vector<zvtest::HttpRequest> requests = server.RequestList();
  // Guards the index size() - 2 below. The form posts are still in the list, so the two GETs are
  // counted from its end.
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[requests.size() - 2].path, "/q?a=x%20y&b=1%262");
  EXPECT_EQ(requests.back().path, "/q?z=1&a=x%20y");
  EXPECT_EQ(requests.back().body, "");
}

TEST(SimpleHttp, PostSendsExactlyItsBodyAndHeaderLines) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  // The length is given because the payload holds a zero byte: 16 characters, the zero, then the 4
  // of "tail" make 21. Taken as a C string it would end after 16.
  std::string payload("{ events:[\"x\"] }\0tail", 21);
  TSimpleHttp http;
  http.Post((server.Site() + "/raw").c_str(), nullptr, payload.data(), payload.size());
  // The bytes are the client's from the call on: a repeat sends them again.
  payload.assign(payload.size(), '#');
  ASSERT_EQ(Finish(http), TSimpleHttp::kFinished);
  http.DoRequest(0);
  ASSERT_EQ(Finish(http), TSimpleHttp::kFinished);
  EXPECT_EQ(ReplyContents(http), "ok");

  // The blank line in the middle would end the request's head if it were sent as it stands, and
  // push X-Two into the body. X-Two arriving as a header shows that the text is taken line by
  // line, past the blank and the colonless one.
  http.Post((server.Site() + "/headed").c_str(), "X-One:1\r\n\r\nno colon\nX-Two: two", "b", 1);
  ASSERT_EQ(Finish(http), TSimpleHttp::kFinished);

  const std::vector<zvtest::HttpRequest> requests = server.RequestList();
  ASSERT_EQ(requests.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    // Starts as true so that the check passes only if Header itself reports the line as absent.
    bool hasType = true;
    requests[i].Header("Content-Type", &hasType);
    EXPECT_FALSE(hasType) << i;
    EXPECT_EQ(requests[i].body, std::string("{ events:[\"x\"] }\0tail", 21)) << i;
  }
  EXPECT_EQ(requests[2].Header("X-One"), "1");
  EXPECT_EQ(requests[2].Header("X-Two"), "two");
  bool hasType = true;
  requests[2].Header("Content-Type", &hasType);
  EXPECT_FALSE(hasType);
}

TEST(SimpleHttp, ABodyOverTheCapFailsAndIsDropped) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  TSimpleHttp http;
  zvtest::DebugCapture lines;
  // One byte over the cap: 16 x 1048576 + 1 = 16777217. The reply of exactly 16777216 bytes
  // further down must still pass, so the cap itself is allowed.
  server.SetReply(std::string((16u << 20) + 1, 'x'));
  EXPECT_EQ(Get(server.Site() + "/b", http), TSimpleHttp::kFailed);
  EXPECT_EQ(http.GetContents(), nullptr);
  EXPECT_TRUE(lines.Contains("Warning: HTTP request to " + server.Site() + "/b failed: the reply is larger than"))
      << lines.Text();

  server.SetReply(std::string(16u << 20, 'x'));
  EXPECT_EQ(Get(server.Site() + "/c", http), TSimpleHttp::kFinished);
  EXPECT_EQ(http.GetBytesReceived(), 16 << 20);
}

class SimpleHttpFiles : public testing::Test {
 protected:
  std::string UserFile(const std::string& name) const { return services.UserDir() + "/" + name; }
  // The files of the user folder (a download leaves no temporary behind).
  std::vector<std::string> UserFiles() const {
    std::vector<std::string> names;
    // The search goes into subfolders, so a temporary left beside a nested destination is found
    // too. Directory order is unspecified, hence the sort before names are compared.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(services.UserDir())) {
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  zvtest::HttpRecorder server;
  zvtest::EngineServices services;
};

TEST_F(SimpleHttpFiles, ADownloadFollowsRedirectsAndIsTheServedBytes) {
  ASSERT_NE(server.Port(), 0);
  const std::string bytes = RandomBody(5 << 20);
  HttpAnswer big;
  big.bodyFile = server.Dir().file("big.bin");
  // The unnamed stream closes at the end of this statement, so the whole file is on disk before
  // the server is asked for it.
  std::ofstream(big.bodyFile, std::ios::binary) << bytes;
  // The first redirect gives only a path and the second a full address, so both forms are
  // followed.
  server.Answer("/start", HttpAnswer::Redirect(302, "/next"));
  server.Answer("/next", HttpAnswer::Redirect(301, server.Site() + "/big"));
  server.Answer("/big", big);

  TSimpleHttp http;
  EXPECT_EQ(Get(server.Site() + "/start", http, "user:downloads/big.bin"), TSimpleHttp::kFinished);
  EXPECT_EQ(zvtest::ReadFile(UserFile("downloads/big.bin")), bytes);
  EXPECT_EQ(http.GetBytesReceived(), 5 << 20);
  // A body saved to a file is not offered as contents as well.
  EXPECT_EQ(http.GetContents(), nullptr);
  EXPECT_EQ(UserFiles(), std::vector<std::string>{"big.bin"});

  // An empty body is a download too.
  server.Answer("/empty", HttpAnswer());
  // The destination already holds 5 MB from the first download, so an empty result also shows that
  // the old bytes are replaced.
  EXPECT_EQ(Get(server.Site() + "/empty", http, "user:downloads/big.bin"), TSimpleHttp::kFinished);
  EXPECT_EQ(zvtest::ReadFile(UserFile("downloads/big.bin")), "");
}

TEST_F(SimpleHttpFiles, AnErrorPageIsNeitherContentsNorAFile) {
  ASSERT_NE(server.Port(), 0);
  std::ofstream(UserFile("kept.txt")) << "before";
  zvtest::DebugCapture lines;
  for (int status : {400, 404, 500}) {
    HttpAnswer page;
    page.status = status;
    page.body = "<html>error page</html>";
    server.Answer("/page", page);
    TSimpleHttp http;
    EXPECT_EQ(Get(server.Site() + "/page", http), TSimpleHttp::kFailed) << status;
    EXPECT_EQ(http.GetContents(), nullptr) << status;
    // Each status is tried three ways: into memory, over an existing file and to a new name. The
    // checks after the loop then show that the old file kept its text and the new one was never
    // made.
    EXPECT_EQ(Get(server.Site() + "/page", http, "user:kept.txt"), TSimpleHttp::kFailed) << status;
    EXPECT_EQ(Get(server.Site() + "/page", http, "user:new.txt"), TSimpleHttp::kFailed) << status;
    EXPECT_TRUE(lines.Contains("failed: the server answered " + std::to_string(status))) << lines.Text();
  }
  EXPECT_EQ(zvtest::ReadFile(UserFile("kept.txt")), "before");
  EXPECT_EQ(UserFiles(), std::vector<std::string>{"kept.txt"});
}

TEST_F(SimpleHttpFiles, FailedAndStalledDownloadsLeaveTheDestinationAsItWas) {
  ASSERT_NE(server.Port(), 0);
  std::ofstream(UserFile("kept.txt")) << "before";
  TransferClock clock;
  zvtest::DebugCapture lines;
  TSimpleHttp http;
  EXPECT_EQ(Get(zvtest::RefusingSite() + "/x", http, "user:kept.txt"), TSimpleHttp::kFailed);
  // A destination that cannot be made fails the download.
  server.SetReply("body");
  // kept.txt is a plain file, so it cannot serve as the folder of inside.txt.
  EXPECT_EQ(Get(server.Site() + "/x", http, "user:kept.txt/inside.txt"), TSimpleHttp::kFailed);
  EXPECT_TRUE(lines.Contains("Unable to open file " + UserFile("kept.txt/inside.txt") + " for writing."))
      << lines.Text();

  HttpAnswer stalling;
  // Each chunk is a text and the gate it waits for; an empty gate name sends at once. The gate
  // "never" is not opened, so the reply stops after 12 bytes, the number awaited below.
  stalling.chunks = {{"first part, ", ""}, {"never sent", "never"}};
  server.Answer("/stall", stalling);
  http.Init((server.Site() + "/stall").c_str(), false, "user:kept.txt");
  http.DoRequest(0);
  ASSERT_TRUE(Receive(http, 12));
  clock.Advance(15000);
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFailed);
  EXPECT_EQ(zvtest::ReadFile(UserFile("kept.txt")), "before");
  EXPECT_EQ(UserFiles(), std::vector<std::string>{"kept.txt"});
}

TEST(SimpleHttp, SelfSignedHttpsFails) {
  zvtest::HttpRecorder server(zvtest::HttpRecorder::kHttps);
  ASSERT_NE(server.Port(), 0);
  server.SetReply("secret");
  zvtest::DebugCapture lines;
  TSimpleHttp http;
  EXPECT_EQ(Get(server.Site() + "/", http), TSimpleHttp::kFailed);
  EXPECT_EQ(http.GetContents(), nullptr);
  // The log must name the certificate, so that a failure for some other reason does not pass for
  // this one.
  EXPECT_TRUE(lines.Contains("certificate")) << lines.Text();
}

// The stall rule counts the transfer clock, real time: the game's own clock
// (the virtual one here) may run far ahead of the server.
class SimpleHttpStall : public testing::Test {
 protected:
  // Requests are locals of the test bodies and go before these members do, so the server and the
  // clock outlive each transfer.
  zvtest::HttpRecorder server;
  zvtest::VirtualClock game;
  TransferClock clock;
  zvtest::DebugCapture lines;
};

TEST_F(SimpleHttpStall, GameTimeDoesNotStallATransferOnlyRealTimeDoes) {
  ASSERT_NE(server.Port(), 0);
  HttpAnswer slow;
  slow.chunks = {{"a", ""}, {"b", "later"}};
  server.Answer("/slow", slow);
  TSimpleHttp http;
  http.Init((server.Site() + "/slow").c_str(), false, "");
  http.DoRequest(0);
  // The first byte must have arrived before game time jumps, so that the jump falls in the middle
  // of a transfer. It is four times the 15 s limit.
  ASSERT_TRUE(Receive(http, 1));
  // A minute of game time while the server takes its time.
  game.Advance(60000);
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kRunning);
  server.OpenGate("later");
  EXPECT_EQ(Finish(http), TSimpleHttp::kFinished);
  EXPECT_EQ(ReplyContents(http), "ab");
  EXPECT_FALSE(lines.Contains("nothing received")) << lines.Text();
}

TEST_F(SimpleHttpStall, SilenceAfterTheHeadersFailsAfter15Seconds) {
  ASSERT_NE(server.Port(), 0);
  HttpAnswer silent;
  silent.chunks = {{"a", ""}, {"b", "never"}};
  server.Answer("/silent", silent);
  TSimpleHttp http;
  http.Init((server.Site() + "/silent").c_str(), false, "");
  http.DoRequest(0);
  ASSERT_TRUE(Receive(http, 1));
  // The clock has stood still since the byte came, so the silence is exactly 14999 ms here and
  // 15000 ms after the next step. The limit itself already counts as a stall.
  clock.Advance(14999);
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kRunning);
  clock.Advance(1);
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFailed);
  EXPECT_EQ(http.GetContents(), nullptr);
  EXPECT_TRUE(lines.Contains("failed: nothing received for 15 s")) << lines.Text();
}

// A server that takes the request and never answers, or begins its
// answer's head and never ends it: 15 s on, the request fails with a line
// that says no answer came (not that nothing was received).
TEST_F(SimpleHttpStall, AnAnswerThatNeverComesWholeFailsAfter15Seconds) {
  for (const char* greeting : {"", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"}) {
    SCOPED_TRACE(greeting);
    zvtest::SilentServer silent(greeting);
    ASSERT_NE(silent.Port(), 0);
    TSimpleHttp http;
    http.Init(("http://" + silent.Host() + "/").c_str(), false, "");
    http.DoRequest(0);
    // The request goes out when the transfer is first moved on.
    for (int i = 0; i < 2000 && silent.Connections() == 0; ++i) {
      EXPECT_EQ(http.GetStatus(), TSimpleHttp::kRunning);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(silent.Connections(), 1);
    clock.Advance(14999);
    EXPECT_EQ(http.GetStatus(), TSimpleHttp::kRunning);
    clock.Advance(1);
    EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFailed);
    EXPECT_EQ(lines.Count("failed: no answer within 15 s"), 1u) << lines.Text();
    EXPECT_FALSE(lines.Contains("nothing received")) << lines.Text();
    // Emptied so that the count of one holds for the second greeting as well.
    lines.Clear();
  }
}

TEST_F(SimpleHttpStall, ABodyTrickledWithPausesUnder15SecondsFinishes) {
  ASSERT_NE(server.Port(), 0);
  HttpAnswer trickle;
  trickle.chunks = {{"0", ""}, {"1", "g1"}, {"2", "g2"}, {"3", "g3"}, {"4", "g4"}};
  server.Answer("/trickle", trickle);
  TSimpleHttp http;
  http.Init((server.Site() + "/trickle").c_str(), false, "");
  http.DoRequest(0);
  for (int gate = 1; gate <= 4; ++gate) {
    // The byte let through by the previous gate must be taken in before the clock moves, or two
    // pauses would add up to 20 s and fail the request. In all 40 s pass, but no single silence
    // exceeds 10 s.
    ASSERT_TRUE(Receive(http, gate)) << gate;
    clock.Advance(10000);
    EXPECT_EQ(http.GetStatus(), TSimpleHttp::kRunning) << gate;
    server.OpenGate("g" + std::to_string(gate));
  }
  EXPECT_EQ(Finish(http), TSimpleHttp::kFinished);
  EXPECT_EQ(ReplyContents(http), "01234");
}

TEST_F(SimpleHttpStall, AnOutcomeReadLateStaysAsItWas) {
  ASSERT_NE(server.Port(), 0);
  server.SetReply("reply");
  TSimpleHttp http;
  ASSERT_EQ(Get(server.Site() + "/late", http), TSimpleHttp::kFinished);
  // Longer than the limit, but the request has already finished: later polls must not apply the
  // stall rule to it.
  clock.Advance(20000);
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFinished);
  EXPECT_EQ(ReplyContents(http), "reply");
}

TEST(UrlDownload, AFileThatMayNotBeOverwrittenGetsTheFirstFreeName) {
  // The number goes before the extension and counts up from 0 until a name is free: with x.bin and
  // x-0.bin taken, x-1.bin is chosen. In "d.v/name" the dot belongs to the folder, so the number
  // goes at the very end.
  const struct {
    std::vector<std::string> existing;
    std::string path;
    std::string chosen;
  } cases[] = {
      {{"x.bin"}, "x.bin", "x-0.bin"},
      {{"x.bin", "x-0.bin"}, "x.bin", "x-1.bin"},
      {{"noext"}, "noext", "noext-0"},
      {{"d.v/name"}, "d.v/name", "d.v/name-0"},
  };
  for (const auto& c : cases) {
    // Each case gets its own folder, so files from one case cannot take names in the next.
    zvtest::TempDir scratch;
    for (const std::string& name : c.existing) {
      std::filesystem::create_directories(std::filesystem::path(scratch.file(name)).parent_path());
      std::ofstream(scratch.file(name)) << "x";
    }
    EXPECT_EQ(QL51::TUrlDownload::FreeName(scratch.file(c.path)), scratch.file(c.chosen)) << c.chosen;
  }
}

}  // namespace
