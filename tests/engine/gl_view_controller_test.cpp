#include "iphone/gl_view_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "apple/platform_time.h"
#include "support/engine_services.h"
#include "zv/event.h"
#include "zv/game_routines.h"

using QL51::TEvent;

namespace {

unsigned gNowMs = 0;
unsigned FakeViewNow() { return gNowMs; }

std::vector<TEvent> gSent;
bool RecordViewEvent(const TEvent& event) {
  gSent.push_back(event);
  return true;
}

hostkit::Touch At(uint32_t id, hostkit::TouchPhase phase, double seconds) {
  return hostkit::Touch(id, phase, hostkit::Point{10, 10}, seconds);
}

// The times of the records of the one event the batch gave; empty when it
// gave none.
std::vector<uint32_t> Times(const std::vector<TEvent>& sent) {
  std::vector<uint32_t> times;
  if (sent.size() != 1 || !sent[0].mTouches) return times;
  for (auto it = sent[0].mTouches->GetIter(); it.HasNext();) times.push_back(it.GetNext().mTime);
  return times;
}

// A finger that rests while another moves is in every batch; its stamp must be
// the batch's, or after 10 s every batch re-synchronises the clock offset and
// the touches meant to be ignored come through.
TEST(GLViewControllerTouches, ARestingFingerTakesTheBatchTimeAndTheIgnoreWindowHolds) {
  zvtest::EngineServices services;
  QL51::zvSetMsSinceStartSource(&FakeViewNow);
  auto* const previousEvent = gGameRoutines.mEvent;
  gGameRoutines.mEvent = &RecordViewEvent;
  TGLViewController controller;
  using Phase = hostkit::TouchPhase;

  // The first touch fixes the offset: system second 50 is platform second 100.
  gNowMs = 100000;
  controller.TouchesBegan({At(1, Phase::kBegan, 50.0)});
  ASSERT_EQ(Times(gSent), std::vector<uint32_t>{100000});

  // 15 s later a second finger comes while the first rests.
  gSent.clear();
  gNowMs = 115000;
  controller.TouchesBegan({At(2, Phase::kBegan, 65.0)});
  EXPECT_EQ(Times(gSent), (std::vector<uint32_t>{115000, 115000}));

  // Touches within 50 ms after this moment are dropped, later ones pass.
  controller.IgnoreTouchesPriorToNow();
  gSent.clear();
  controller.TouchesMoved({At(2, Phase::kMoved, 65.01)});
  EXPECT_TRUE(gSent.empty()) << "a touch inside the ignore window came through";
  gSent.clear();
  gNowMs = 115200;
  controller.TouchesMoved({At(2, Phase::kMoved, 65.2)});
  EXPECT_EQ(Times(gSent), (std::vector<uint32_t>{115200, 115200}));

  controller.TouchesEnded({At(1, Phase::kEnded, 65.3), At(2, Phase::kEnded, 65.3)});
  gGameRoutines.mEvent = previousEvent;
  QL51::zvSetMsSinceStartSource(nullptr);
  gSent.clear();
}

}  // namespace
