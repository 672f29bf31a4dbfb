// The form request against a real server on 127.0.0.1: ids, the body's
// fields in order and encoding, and the delegate hearing once, on the main
// run loop, whether a response came (whatever its status) or none did.
#include "hostkit/form_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/run_loop.h"
#include "support/http_recorder.h"

namespace {

class Recorder : public hostkit::FormRequestDelegate {
 public:
  void RequestFinished(hostkit::FormRequest& request) override {
    log.push_back("finished " + std::to_string(request.RequestId()) + " " +
                  std::to_string(request.ResponseStatusCode()) + " " + request.ResponseString());
    if (deleteOnCallback) owned.reset();
  }
  void RequestFailed(hostkit::FormRequest& request) override {
    log.push_back("failed " + std::to_string(request.RequestId()));
    error = request.Error();
    if (deleteOnCallback) owned.reset();
  }
  std::vector<std::string> log;
  std::string error;
  bool deleteOnCallback = false;
  std::unique_ptr<hostkit::FormRequest> owned;
};

// Turns the main run loop until the recorder heard `count` times.
void TurnUntil(const Recorder& recorder, size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (recorder.log.size() < count && std::chrono::steady_clock::now() < deadline) {
    hostkit::RunLoop::Main().RunOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(FormRequest, PostsItsFieldsInOrderEncodedAndReportsTheResponse) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  server.Answer("/api/x/", {201, {}, "taken", "", {}});
  Recorder recorder;
  hostkit::FormRequest request(server.Site() + "/api/x/");
  request.SetDelegate(&recorder);
  request.SetPostValue("game", "spin drell");
  request.SetPostValue("data", "a=1&b=\xC3\xA9");
  request.SetPostValue("empty", "");
  request.SetPostValue("game", "again");
  EXPECT_EQ(request.RequestId(), 0);
  request.StartAsynchronous();
  const int id = request.RequestId();
  EXPECT_GT(id, 0);
  // Nothing is heard before the run loop turns.
  EXPECT_TRUE(recorder.log.empty());
  TurnUntil(recorder, 1);
  EXPECT_EQ(recorder.log, std::vector<std::string>{"finished " + std::to_string(id) + " 201 taken"});
  const std::vector<zvtest::HttpRequest> requests = server.RequestList();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  // A name set twice keeps its place.
  EXPECT_EQ(requests[0].body, "game=again&data=a%3D1%26b%3D%C3%A9&empty=");
  EXPECT_EQ(requests[0].Header("Content-Type").find("application/x-www-form-urlencoded"), 0u);

  // Each request has an id of its own.
  hostkit::FormRequest second(server.Site() + "/api/x/");
  second.SetDelegate(&recorder);
  second.StartAsynchronous();
  EXPECT_NE(second.RequestId(), id);
  TurnUntil(recorder, 2);
}

TEST(FormRequest, AnErrorStatusFinishesAndNoAnswerFails) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  server.Answer("/down", {500, {}, "broken", "", {}});
  Recorder recorder;
  recorder.deleteOnCallback = true;
  recorder.owned = std::make_unique<hostkit::FormRequest>(server.Site() + "/down");
  recorder.owned->SetDelegate(&recorder);
  recorder.owned->StartAsynchronous();
  const int first = recorder.owned->RequestId();
  TurnUntil(recorder, 1);
  EXPECT_EQ(recorder.log.back(), "finished " + std::to_string(first) + " 500 broken");
  EXPECT_FALSE(recorder.owned);

  // Deleted from its own callback, as the services do.
  recorder.owned = std::make_unique<hostkit::FormRequest>(zvtest::RefusingSite() + "/x");
  recorder.owned->SetDelegate(&recorder);
  recorder.owned->StartAsynchronous();
  const int second = recorder.owned->RequestId();
  TurnUntil(recorder, 2);
  EXPECT_EQ(recorder.log.back(), "failed " + std::to_string(second));
  EXPECT_FALSE(recorder.error.empty());
  EXPECT_FALSE(recorder.owned);
}

}  // namespace
