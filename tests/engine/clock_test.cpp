#include <gtest/gtest.h>

#include "apple/platform_time.h"
#include "zv/clock.h"
#include "zv/platform.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace clock_test {

using QL51::TClock;

unsigned sClockNow = 0;
unsigned FakeClockNow() { return sClockNow; }

class ClockTest : public testing::Test {
 protected:
  void SetUp() override {
    sClockNow = 10000;
    QL51::zvSetMsSinceStartSource(&FakeClockNow);
  }
  void TearDown() override { QL51::zvSetMsSinceStartSource(nullptr); }
  void Advance(unsigned ms) { sClockNow += ms; }
};

TEST_F(ClockTest, FirstStartBeginsAtZeroWhateverWasSetBefore) {
  boost::shared_ptr<TClock> clock = TClock::Create();
  EXPECT_EQ(clock->GetTime(), 0u);
  EXPECT_EQ(clock->shared_from_this(), clock);

  clock->SetTime(5000);
  Advance(700);
  EXPECT_EQ(clock->GetTime(), 5000u);  // still paused
  clock->Start();
  EXPECT_EQ(clock->GetTime(), 0u);
  Advance(100);
  EXPECT_EQ(clock->GetTime(), 100u);

  // On a running clock SetTime moves it and it counts on from there.
  clock->SetTime(5000);
  Advance(40);
  EXPECT_EQ(clock->GetTime(), 5040u);
}

TEST_F(ClockTest, PauseAndStartResumeWithoutAJump) {
  boost::shared_ptr<TClock> clock = TClock::Create();
  clock->Start();
  Advance(300);
  EXPECT_FALSE(clock->Pause());
  Advance(500);
  EXPECT_TRUE(clock->Pause());
  EXPECT_EQ(clock->GetTime(), 300u);
  clock->Start();
  EXPECT_EQ(clock->GetTime(), 300u);
  Advance(50);
  EXPECT_EQ(clock->GetTime(), 350u);

  // A second pause and resume still adds up.
  clock->Pause();
  Advance(1000);
  clock->Start();
  Advance(10);
  EXPECT_EQ(clock->GetTime(), 360u);
  clock->Start();  // running: no effect
  EXPECT_EQ(clock->GetTime(), 360u);
}

TEST_F(ClockTest, ResetHoldsZeroUntilStarted) {
  boost::shared_ptr<TClock> clock = TClock::Create();
  clock->Start();
  Advance(250);
  clock->Reset();
  Advance(250);
  EXPECT_EQ(clock->GetTime(), 0u);
  clock->Start();
  Advance(30);
  EXPECT_EQ(clock->GetTime(), 30u);
}

TEST_F(ClockTest, ReadingsWrapWithPlatformTime) {
  sClockNow = 0xFFFFFF00u;
  boost::shared_ptr<TClock> clock = TClock::Create();
  clock->Start();
  Advance(0x200);  // platform time wrapped past 0
  EXPECT_EQ(clock->GetTime(), 0x200u);
}

TEST(ClockIdentity, IsOnlyAClock) {
  boost::shared_ptr<TClock> clock = TClock::Create();
  EXPECT_STREQ(clock->GetTypeName().get_utf8(), "TClock");
  EXPECT_EQ(TClock::ClassId(), QL51::zvClassIdOf(&TClock::ClassId));
  EXPECT_TRUE(clock->IsKindOf(TClock::ClassId()));
  EXPECT_TRUE(clock->_IsKindOf(TClock::ClassId()));
  EXPECT_FALSE(clock->IsKindOf(nullptr));
}

}  // namespace clock_test
