#include "hostkit/application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/run_loop.h"
#include "hostkit/url_connection.h"
#include "recording_app.h"
#include "recording_run.h"
#include "support/silent_server.h"

namespace {

using hostkit::Application;
using hostkit_test::TheLog;

class ApplicationTest : public hostkit_test::RecordingRun {
 protected:
  void SetUp() override {
    RecordingRun::SetUp();
    std::ofstream(dir.file("Info.plist")) << "<plist><dict><key>CFBundleName</key><string>Test</string></dict></plist>";
  }
};

TEST_F(ApplicationTest, LifeCycleReachesTheDelegateInOrder) {
  Script(
      "100 resign-active\n"
      "150 memory-warning\n"
      "200 become-active\n"
      "200 become-active\n"
      "300 terminate\n");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(TheLog().events, (std::vector<std::string>{"launch", "active", "resign", "memory",
                                                       "active", "active", "terminate"}));
  EXPECT_EQ(Application::Shared(), nullptr);
  // No frames while inactive: none falls between 100 and 200 ms.
  for (uint32_t t : TheLog().frameTimes) EXPECT_TRUE(t < 100 || t >= 200) << t;
}

TEST_F(ApplicationTest, ClosingTheWindowMeansWillTerminate) {
  // The close arrives as the window system's event while frames run; the
  // frame limit only stops a run that missed it.
  setenv("HOSTKIT_FRAME_LIMIT", "1000", 1);
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  EXPECT_EQ(Run(), 0);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  EXPECT_EQ(TheLog().events, (std::vector<std::string>{"launch", "active", "terminate"}));
  EXPECT_LT(TheLog().frameTimes.size(), 1000u);
}

// On the virtual clock every frame costs the step plus the 1 ms re-arm
// delay, and the frame limit ends the run on the frame it counts.
TEST_F(ApplicationTest, VirtualClockAndFrameLimitMakeRunsRepeatable) {
  setenv("HOSTKIT_FRAME_LIMIT", "5", 1);
  EXPECT_EQ(Run(), 0);
  std::vector<uint32_t> first = TheLog().frameTimes;
  EXPECT_EQ(first, (std::vector<uint32_t>{1, 18, 35, 52, 69}));
  EXPECT_EQ(TheLog().events.back(), "terminate");

  TheLog().Clear();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(TheLog().frameTimes, first);
}

TEST_F(ApplicationTest, EndsWhenNothingIsLeftToRun) {
  // With a real window a person may still act, so the run rightly waits.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs the headless screen";
  // Inactive with no input to come: nothing can ever happen again.
  Script("10 resign-active\n");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(TheLog().events, (std::vector<std::string>{"launch", "active", "resign", "terminate"}));
}

// A followed script that asks for a frame while the application is in the
// background: no frame can come until it is active again, so the lines
// written after the request (its become-active) are read instead of the run
// ending as idle, and the frame is kept once frames come again. While the
// test looks at it, the run waits for the next line as ever.
TEST_F(ApplicationTest, AFollowedScriptReadsOnWhileNoFrameItAskedForCanCome) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs the headless screen";
  const std::string pipe = dir.file("input.pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  setenv("HOSTKIT_INPUT", pipe.c_str(), 1);
  setenv("HOSTKIT_INPUT_FOLLOW", "1", 1);
  setenv("HOSTKIT_SCREENSHOT", dir.file("last.png").c_str(), 1);
  // A run that ended before the test's last line meets a pipe with no
  // reader.
  void (*previous)(int) = signal(SIGPIPE, SIG_IGN);
  std::atomic<bool> ended{false};
  bool kept = false;
  int framesLooking[2] = {-1, -1};
  std::thread writer([&] {
    const int fd = open(pipe.c_str(), O_WRONLY);
    auto send = [fd](const std::string& lines) { (void)!write(fd, lines.data(), lines.size()); };
    send("100 resign-active\n150 screenshot background\n300 become-active\n");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ended && !std::filesystem::exists(dir.file("background.png")) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kept = std::filesystem::exists(dir.file("background.png"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    framesLooking[0] = TheLog().frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    framesLooking[1] = TheLog().frames;
    send("400 terminate\n");
    close(fd);
  });
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Run(), 0);
  ended = true;
  writer.join();
  const std::string output = ::testing::internal::GetCapturedStderr();
  signal(SIGPIPE, previous);
  for (const char* v : {"HOSTKIT_INPUT_FOLLOW", "HOSTKIT_SCREENSHOT"}) unsetenv(v);

  EXPECT_EQ(TheLog().events, (std::vector<std::string>{"launch", "active", "resign", "active", "terminate"}));
  EXPECT_EQ(output.find("nothing is left to run"), std::string::npos) << output;
  EXPECT_TRUE(kept) << output;
  // No frame in the background; the frame kept came after it.
  for (uint32_t t : TheLog().frameTimes) EXPECT_TRUE(t < 100 || t >= 300) << t;
  EXPECT_EQ(framesLooking[0], framesLooking[1]) << "frames while the test looked";
}

// SIGTERM and SIGINT end the run as any end does, within a frame, whether
// frames are running or the inactive application waits for nothing on the
// headless screen. The signal is sent from another thread once the run has
// made its first frames, on the real clock.
TEST_F(ApplicationTest, TerminationSignalsEndTheRunAsANormalEnd) {
  struct Case {
    const char* name;
    int signal;
    const char* script;
    // Frames and resigns to wait for before the signal.
    int frames;
    int resigns;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"SIGTERM between frames", SIGTERM, "", 3, 0, {"launch", "active", "terminate"}},
      {"SIGINT while inactive", SIGINT, "10 resign-active\n60000 become-active\n", 0, 1,
       {"launch", "active", "resign", "terminate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TheLog().Clear();
    unsetenv("HOSTKIT_VIRTUAL_CLOCK");
    setenv("HOSTKIT_FRAME_LIMIT", "100000", 1);
    Script(c.script);
    std::chrono::steady_clock::time_point sent;
    std::thread sender([&c, &sent] {
      while (TheLog().frames.load() < c.frames || TheLog().resigns.load() < c.resigns) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      sent = std::chrono::steady_clock::now();
      kill(getpid(), c.signal);
    });
    EXPECT_EQ(Run(), 0);
    const auto ended = std::chrono::steady_clock::now();
    sender.join();
    EXPECT_EQ(TheLog().events, c.events);
    EXPECT_LT(ended - sent, std::chrono::seconds(1));
    EXPECT_FALSE(Application::EndOverdue()) << "the step under way ended in time";
  }
}

// A step still going on 0.4 s after the signal is told to give up (a script
// interpreter then stops its script); once it has, the run ends as any end
// does.
TEST_F(ApplicationTest, AStepThatOutlivesTheSignalIsToldToGiveUp) {
  using Clock = std::chrono::steady_clock;
  unsetenv("HOSTKIT_VIRTUAL_CLOCK");
  setenv("HOSTKIT_FRAME_LIMIT", "100000", 1);
  std::atomic<bool> stepping{false};
  Clock::time_point sent, gaveUp;
  std::thread sender([&] {
    while (TheLog().frames.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    hostkit::RunLoop::Main().PerformAfterDelay(0, [&] {
      stepping = true;
      const Clock::time_point until = Clock::now() + std::chrono::seconds(3);
      while (!Application::EndOverdue() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      gaveUp = Clock::now();
    });
    while (!stepping) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sent = Clock::now();
    kill(getpid(), SIGTERM);
  });
  EXPECT_EQ(Run(), 0);
  sender.join();
  EXPECT_EQ(TheLog().events, (std::vector<std::string>{"launch", "active", "terminate"}));
  EXPECT_GE(gaveUp - sent, std::chrono::milliseconds(350));
  EXPECT_LT(gaveUp - sent, std::chrono::milliseconds(800));
}

// Once a signal has asked for the end, a URL load still running gets a
// quarter of a second and none starts after that: an end that waits for a
// load (the usage reports' upload) is not held by a server that takes the
// request and never answers.
TEST_F(ApplicationTest, AfterASignalLoadsEndWithinAQuarterOfASecond) {
  using Clock = std::chrono::steady_clock;
  zvtest::SilentServer server;
  ASSERT_NE(server.Port(), 0);
  unsetenv("HOSTKIT_VIRTUAL_CLOCK");
  setenv("HOSTKIT_FRAME_LIMIT", "100000", 1);
  struct Load : hostkit::URLConnectionDelegate {
    void DidFinishLoading(hostkit::URLConnection&) override { ended = Clock::now(); }
    void DidFail(hostkit::URLConnection&, const std::string& why) override {
      error = why;
      ended = Clock::now();
    }
    std::string error;
    Clock::time_point ended;
  };
  hostkit::URLRequest request;
  request.url = "http://" + server.Host() + "/report";
  Load running, late;
  Clock::time_point sent, lateStarted;
  TheLog().atTerminate = [&] {
    hostkit::URLConnection connection(request, &running);
    while (running.ended == Clock::time_point() && Clock::now() - sent < std::chrono::seconds(5)) {
      connection.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    lateStarted = Clock::now();
    hostkit::URLConnection after(request, &late);
    after.Pump();
  };
  std::thread sender([&] {
    while (TheLog().frames.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sent = Clock::now();
    kill(getpid(), SIGTERM);
  });
  EXPECT_EQ(Run(), 0);
  sender.join();
  EXPECT_EQ(running.error, "the application is ending");
  EXPECT_GE(running.ended - sent, std::chrono::milliseconds(250));
  EXPECT_LT(running.ended - sent, std::chrono::milliseconds(800));
  EXPECT_EQ(late.error, "the application is ending");
  EXPECT_LT(late.ended - lateStarted, std::chrono::milliseconds(50));
}

TEST_F(ApplicationTest, UnknownDelegateClassIsRefused) {
  char name[] = "spindrell";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(Application::Main(1, argv, "NoSuchDelegate"), 1);
  EXPECT_TRUE(TheLog().events.empty());
  EXPECT_FALSE(Application::RegisterDelegateClass("RecordingDelegate", [] {
    return std::make_unique<hostkit::ApplicationDelegate>();
  }));
}

}  // namespace
