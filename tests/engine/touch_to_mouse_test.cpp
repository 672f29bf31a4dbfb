#include "zv/touch_to_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using QL51::TEvent;

namespace {

struct Touch {
  uint32_t id;
  uint32_t phase;
  int x;
  int y;
};

class TouchToMouseTest : public testing::Test {
 protected:
  void SetUp() override {
    mapper.Reset();
    mapper.SetEventSink([this](const TEvent& e) {
      sent.push_back(std::to_string(e.mType) + "@" + std::to_string(e.mPos.x) + "," + std::to_string(e.mPos.y));
      return true;
    });
  }
  void TearDown() override {
    mapper.SetEventSink(TTouchToMouse::TEventSink());
    mapper.Reset();
  }
  // The events one batch gave, and the answer.
  std::vector<std::string> Batch(std::vector<Touch> touches, bool* answer = nullptr) {
    TEvent::TTouchList list;
    for (const Touch& t : touches) list.PushBack(TEvent::TTouchInfo{t.id, 0, t.phase, t.x, t.y});
    sent.clear();
    const bool result = mapper.ProcessTouches(list);
    if (answer) *answer = result;
    return sent;
  }

  TTouchToMouse& mapper = TTouchToMouse::GetInstance();
  std::vector<std::string> sent;
};

typedef std::vector<std::string> Events;

TEST_F(TouchToMouseTest, OneFingerDownMoveUp) {
  EXPECT_EQ(Batch({{7, 0, 10, 20}}), Events{"1@10,20"});
  EXPECT_EQ(Batch({{7, 1, 15, 25}}), Events{"4@15,25"});
  // A resting finger is reported as moved: a move at the same place.
  EXPECT_EQ(Batch({{7, 1, 15, 25}}), Events{"4@15,25"});
  EXPECT_EQ(Batch({{7, 2, 16, 26}}), Events{"3@16,26"});
  EXPECT_EQ(mapper.GetTrackedId(), 0u);
}

TEST_F(TouchToMouseTest, EndedOrCancelledReleasesTheFingerAndTheNextTapIsAFreshPress) {
  for (uint32_t phase : {TEvent::kTouchEnded, TEvent::kTouchCancelled}) {
    SCOPED_TRACE(phase);
    Batch({{7, 0, 10, 20}});
    EXPECT_EQ(Batch({{7, phase, 12, 22}}), Events{"3@12,22"});
    EXPECT_EQ(mapper.GetTrackedId(), 0u);
    EXPECT_EQ(Batch({{8, 0, 40, 50}}), Events{"1@40,50"});
    EXPECT_EQ(mapper.GetTrackedId(), 8u);
    Batch({{8, 2, 40, 50}});
  }
}

TEST_F(TouchToMouseTest, SecondFingersAreNeverFollowed) {
  Batch({{7, 0, 10, 20}});
  EXPECT_EQ(Batch({{9, 0, 50, 50}, {7, 1, 11, 21}}), Events{"4@11,21"});
  EXPECT_EQ(Batch({{9, 1, 60, 60}, {7, 1, 11, 21}}), Events{"4@11,21"});
  EXPECT_EQ(Batch({{7, 2, 12, 22}, {9, 1, 60, 60}}), Events{"3@12,22"});
  // Finger 9 began while 7 was followed: it is not picked up later.
  EXPECT_EQ(Batch({{9, 1, 70, 70}}), Events{});
}

TEST_F(TouchToMouseTest, AFollowedFingerMissingFromABatchIsReleasedAtItsLastPlace) {
  Batch({{7, 0, 10, 20}});
  Batch({{7, 1, 30, 40}});
  // Even a beginning finger in the same batch is not picked up.
  EXPECT_EQ(Batch({{9, 0, 99, 99}}), Events{"3@30,40"});
  EXPECT_EQ(mapper.GetTrackedId(), 0u);
  // The cancelled touch the shell sends on resigning has an id nobody uses.
  Batch({{7, 0, 1, 2}});
  EXPECT_EQ(Batch({{0xDADABABA, 3, 0, 0}}), Events{"3@1,2"});
}

TEST_F(TouchToMouseTest, BatchesThatMatchNothingSendNothing) {
  bool answer = true;
  EXPECT_EQ(Batch({}, &answer), Events{});
  EXPECT_FALSE(answer);
  // Only a beginning finger starts the following.
  EXPECT_EQ(Batch({{7, 1, 5, 5}, {8, 2, 5, 5}}, &answer), Events{});
  EXPECT_FALSE(answer);
  Batch({{7, 0, 5, 5}});
  // The followed finger reported as beginning again is passed over.
  EXPECT_EQ(Batch({{7, 0, 6, 6}}, &answer), Events{});
  EXPECT_FALSE(answer);
}

TEST_F(TouchToMouseTest, TheAnswerIsTheSinksAnswer) {
  mapper.SetEventSink([](const TEvent&) { return false; });
  bool answer = true;
  Batch({{7, 0, 1, 1}}, &answer);
  EXPECT_FALSE(answer);
}

}  // namespace
