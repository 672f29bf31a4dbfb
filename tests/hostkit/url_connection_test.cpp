/*
 * Tests URL loading against small servers run by the test itself, judged by the order of the
 * callbacks a delegate receives. The delegate owns its connection and writes the callbacks into
 * one log; the test turns the main run loop until a finish or a failure sets a flag, then compares
 * the log as a whole. The server's own list of requests shows what was really sent.
 */
#include "hostkit/url_connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/run_loop.h"
#include "support/http_recorder.h"

namespace {

using hostkit::URLConnection;
using hostkit::URLRequest;
using hostkit::URLResponse;

// Logs every callback; can decline redirections or delete its connection.
class LoggingDelegate : public hostkit::URLConnectionDelegate {
 public:
  // Called for the first request too, with a null redirect. Returning nothing declines the
  // redirection; returning the request unchanged lets it go out.
  std::optional<URLRequest> WillSendRequest(URLConnection&, const URLRequest& request,
                                            const URLResponse* redirect) override {
    // Searching from index 8 passes the two slashes of either scheme, so only the path is logged,
    // such as /r1. The URL needs a slash after its host, since substr throws when find returns
    // npos.
    const std::string path = request.url.substr(request.url.find('/', 8));
    log.push_back("will " + request.method + " " + path +
                  (redirect ? " after " + std::to_string(redirect->statusCode) : ""));
    if (redirect && declineRedirects) return std::nullopt;
    return request;
  }
  void DidReceiveResponse(URLConnection&, const URLResponse& response) override {
    log.push_back("response " + std::to_string(response.statusCode));
    // This destroys the connection whose callback is running, so nothing may use it afterwards.
    if (deleteOnResponse) connection.reset();
  }
  void DidReceiveData(URLConnection&, const char* data, size_t size) override { body.append(data, size); }
  void DidFinishLoading(URLConnection&) override {
    log.push_back("finish " + body);
    done = true;
  }
  void DidFail(URLConnection&, const std::string& error) override {
    log.push_back("fail");
    this->error = error;
    done = true;
  }

  // Turns the main run loop until the load ended (or a while has passed).
  void Run() {
    // The limit turns a load that never ends into a failed log comparison instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < deadline) {
      hostkit::RunLoop::Main().RunOnce();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::vector<std::string> log;
  std::string body;
  std::string error;
  bool done = false;
  bool declineRedirects = false;
  bool deleteOnResponse = false;
  // Declared last and so destroyed first, while the log and strings its callbacks write to still
  // exist.
  std::unique_ptr<URLConnection> connection;
};

URLRequest Post(const std::string& url) {
  URLRequest request;
  request.url = url;
  request.method = "POST";
  request.body = "x=1";
  return request;
}

class URLConnectionTest : public testing::Test {
 protected:
  // The body runs before the members go, so performs still queued are dropped while the delegate
  // and its connection exist.
  ~URLConnectionTest() override { hostkit::RunLoop::Main().Reset(); }
  zvtest::HttpRecorder server;
  LoggingDelegate delegate;
};

TEST_F(URLConnectionTest, CallbacksComeOnTheRunLoopThroughEachRedirection) {
  ASSERT_NE(server.Port(), 0);
  server.Answer("/r1", zvtest::HttpAnswer::Redirect(302, "/r2"));
  server.Answer("/r2", zvtest::HttpAnswer::Redirect(307, server.Site() + "/end"));
  server.Answer("/p1", zvtest::HttpAnswer::Redirect(307, "/p2"));
  server.SetReply("body");

  delegate.connection.reset(new URLConnection(Post(server.Site() + "/r1"), &delegate));
  // The constructor calls nothing back; even the first request is announced only once the loop
  // turns.
  EXPECT_TRUE(delegate.log.empty());
  delegate.Run();
  // The 302 turns the POST into a GET, and the later 307 repeats that GET.
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"will POST /r1", "will GET /r2 after 302",
                                                    "will GET /end after 307", "response 200", "finish body"}));
  EXPECT_FALSE(delegate.connection->IsLoading());

  LoggingDelegate second;
  second.connection.reset(new URLConnection(Post(server.Site() + "/p1"), &second));
  second.Run();
  const std::vector<zvtest::HttpRequest> requests = server.RequestList();
  // Three requests for the first load and two for the second, so index 4 is /p2.
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].body, "x=1");
  bool hasType = true;
  requests[0].Header("Content-Type", &hasType);
  EXPECT_FALSE(hasType);
  EXPECT_EQ(requests[1].method + requests[1].body, "GET");
  // A 307 asks again the same way.
  EXPECT_EQ(requests[4].method + " " + requests[4].path + " " + requests[4].body, "POST /p2 x=1");
}

TEST_F(URLConnectionTest, ADeclinedRedirectionIsTheResponse) {
  ASSERT_NE(server.Port(), 0);
  zvtest::HttpAnswer moved = zvtest::HttpAnswer::Redirect(301, "/elsewhere");
  moved.body = "moved";
  server.Answer("/old", moved);
  delegate.declineRedirects = true;
  URLRequest request;
  request.url = server.Site() + "/old";
  delegate.connection.reset(new URLConnection(request, &delegate));
  delegate.Run();
  // The declined 301 is delivered as an ordinary response with its own body; its target is asked
  // about but not loaded.
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"will GET /old", "will GET /elsewhere after 301",
                                                    "response 301", "finish moved"}));
}

TEST_F(URLConnectionTest, ASelfSignedServerIsRefused) {
  zvtest::HttpRecorder tls(zvtest::HttpRecorder::kHttps);
  ASSERT_NE(tls.Port(), 0);
  URLRequest request;
  request.url = tls.Site() + "/";
  delegate.connection.reset(new URLConnection(request, &delegate));
  delegate.Run();
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"will GET /", "fail"}));
  EXPECT_NE(delegate.error.find("certificate"), std::string::npos) << delegate.error;
  // The certificate is refused before a request is sent, so the server records none.
  EXPECT_TRUE(tls.RequestList().empty());
}

TEST_F(URLConnectionTest, ADelegateMayDeleteItsConnectionInACallback) {
  ASSERT_NE(server.Port(), 0);
  server.SetReply("body");
  delegate.deleteOnResponse = true;
  URLRequest request;
  request.url = server.Site() + "/x";
  delegate.connection.reset(new URLConnection(request, &delegate));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Run would wait for done, which no callback sets here; this loop ends when the connection is
  // gone.
  while (delegate.connection && std::chrono::steady_clock::now() < deadline) {
    delegate.connection->Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Further turns would bring out a callback still queued for the deleted connection.
  for (int i = 0; i < 20; ++i) hostkit::RunLoop::Main().RunOnce();
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"will GET /x", "response 200"}));
}

}  // namespace
