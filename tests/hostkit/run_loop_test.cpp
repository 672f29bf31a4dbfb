#include "hostkit/run_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/clock.h"

namespace {

using hostkit::Clock;
using hostkit::RunLoop;

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::Shared().UseVirtualTime(16);
    RunLoop::Main().Reset();
  }
  void TearDown() override {
    RunLoop::Main().Reset();
    Clock::Shared().UseRealTime();
  }
  RunLoop& loop = RunLoop::Main();
  std::vector<std::string> fired;
};

TEST_F(RunLoopTest, FiresInDueOrderThenCreationOrderAndNeverMergesDuplicates) {
  auto record = [this](const char* name) { return [this, name] { fired.push_back(name); }; };
  loop.PerformAfterDelay(0.003, record("c"));
  loop.PerformAfterDelay(0.001, record("a1"));
  loop.PerformAfterDelay(0.002, record("b"));
  loop.PerformAfterDelay(0.001, record("a2"));
  // The same action armed twice, as two frame chains would: both fire.
  auto step = record("step");
  loop.PerformAfterDelay(0.001, step);
  loop.PerformAfterDelay(0.001, step);
  EXPECT_EQ(loop.Run(), RunLoop::StopReason::kIdle);
  EXPECT_EQ(fired, (std::vector<std::string>{"a1", "a2", "step", "step", "b", "c"}));
  // Idle on the virtual clock means jumping to the last due time, not waiting.
  EXPECT_EQ(Clock::Shared().MicrosSinceStart(), 3000);
}

TEST_F(RunLoopTest, CancelledPerformDoesNotFire) {
  auto keep = loop.PerformAfterDelay(0.001, [this] { fired.push_back("kept"); });
  auto drop = loop.PerformAfterDelay(0.001, [this] { fired.push_back("dropped"); });
  EXPECT_TRUE(loop.CancelPerform(drop));
  EXPECT_FALSE(loop.CancelPerform(drop));
  loop.Run();
  EXPECT_EQ(fired, std::vector<std::string>{"kept"});
  EXPECT_FALSE(loop.CancelPerform(keep));
}

// A perform that re-arms itself with no delay fires once per turn, so input
// sources are polled between its runs instead of being starved.
class CountingSource : public hostkit::RunLoopSource {
 public:
  void Poll() override { ++polls; }
  int polls = 0;
};

TEST_F(RunLoopTest, SelfReArmingPerformLeavesTurnsForInput) {
  CountingSource source;
  loop.AddSource(&source);
  int runs = 0;
  std::function<void()> step = [&] {
    if (++runs == 5) {
      loop.Stop();
      return;
    }
    loop.PerformAfterDelay(0, step);
  };
  loop.PerformAfterDelay(0, step);
  EXPECT_EQ(loop.Run(), RunLoop::StopReason::kStopped);
  EXPECT_EQ(runs, 5);
  EXPECT_GE(source.polls, 5);
  loop.RemoveSource(&source);
}

TEST_F(RunLoopTest, StopEndsRunBeforeLaterPerforms) {
  loop.PerformAfterDelay(0.001, [this] {
    fired.push_back("first");
    loop.Stop();
  });
  loop.PerformAfterDelay(0.001, [this] { fired.push_back("second"); });
  EXPECT_EQ(loop.Run(), RunLoop::StopReason::kStopped);
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
  EXPECT_EQ(loop.PendingPerforms(), 1u);
}

TEST(RunLoopRealTime, SleepsUntilDueAndWakesForPerformsFromOtherThreads) {
  Clock::Shared().UseRealTime();
  RunLoop& loop = RunLoop::Main();
  loop.Reset();
  int64_t armedAt = Clock::Shared().MicrosSinceStart();
  int64_t firedAt = 0;
  loop.PerformAfterDelay(0.05, [&] { firedAt = Clock::Shared().MicrosSinceStart(); });
  loop.Run();
  EXPECT_GE(firedAt - armedAt, 50000);

  // A long perform keeps the loop asleep; one made on another thread must
  // wake it and fire first.
  std::vector<std::string> order;
  loop.PerformAfterDelay(30, [&] { order.push_back("late"); });
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop.PerformAfterDelay(0, [&] {
      order.push_back("woken");
      loop.Stop();
    });
  });
  auto start = std::chrono::steady_clock::now();
  loop.Run();
  other.join();
  EXPECT_EQ(order, std::vector<std::string>{"woken"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  loop.Reset();
}

std::vector<uint32_t> gClockHeard;
void HearClock() { gClockHeard.push_back(Clock::Shared().MsSinceStart()); }

// The listener hears each move forward once, at the new time, and nothing
// else (what follows the clock, the audio device, renders then).
TEST(ClockTest, VirtualTimeStepsPerFrameAndOnlyJumpsForward) {
  Clock& clock = Clock::Shared();
  clock.UseVirtualTime(16);
  gClockHeard.clear();
  clock.SetAdvanceListener(&HearClock);
  EXPECT_EQ(clock.MsSinceStart(), 0u);
  clock.FramePresented();
  clock.FramePresented();
  EXPECT_EQ(clock.MsSinceStart(), 32u);
  clock.AdvanceTo(10000);
  EXPECT_EQ(clock.MsSinceStart(), 32u);
  clock.AdvanceTo(100500);
  EXPECT_EQ(clock.MsSinceStart(), 100u);
  EXPECT_EQ(hostkit::MsSinceStart(), 100u);
  EXPECT_EQ(gClockHeard, (std::vector<uint32_t>{16, 32, 100}));
  clock.UseRealTime();
  EXPECT_FALSE(clock.IsVirtual());
  EXPECT_LT(clock.MsSinceStart(), 1000u);
  clock.FramePresented();
  clock.AdvanceTo(1000000000);
  EXPECT_EQ(gClockHeard.size(), 3u) << "real time is not heard";
  clock.SetAdvanceListener(nullptr);
}

}  // namespace
