#include "zv/touch_manager.h"

#include <gtest/gtest.h>

#include <vector>

using QL51::TTouch;
using QL51::TTouchHandler;
using QL51::TTouchManager;

namespace {

class Handler : public TTouchHandler {
 public:
  bool HandleUncaptured(const TTouch&) override { return false; }
  bool HandleCaptured(const TTouch& touch) override {
    captured.push_back(touch);
    return true;
  }
  std::vector<TTouch> captured;
};

class TouchManagerTest : public testing::Test {
 protected:
  void TearDown() override {
    manager.GetTouches().clear();
    manager.UpdateRegisteredTouchHandlers();
  }
  TTouchManager& manager = TTouchManager::GetInstance();
};

TEST_F(TouchManagerTest, HandlersWaitAsPendingWhileNoTouchIsLive) {
  Handler handler;
  // Constructing registered it once; registering again changes nothing.
  manager.RegisterTouchHandler(&handler);
  EXPECT_EQ(manager.GetPendingAdditions(), std::vector<TTouchHandler*>{&handler});
  EXPECT_TRUE(manager.GetRegistered().empty());
  manager.RegisterTouchHandler(nullptr);
  EXPECT_EQ(manager.GetPendingAdditions().size(), 1u);
}

TEST_F(TouchManagerTest, UnregisteringAPendingHandlerDropsIt) {
  {
    Handler handler;
    EXPECT_EQ(manager.GetPendingAdditions().size(), 1u);
  }
  EXPECT_TRUE(manager.GetPendingAdditions().empty());
  EXPECT_TRUE(manager.GetPendingRemovals().empty());
}

TEST_F(TouchManagerTest, CancellingTellsTheCapturingHandlerOnce) {
  Handler capturer;
  Handler other;
  TTouch live;
  live.mId = 5;
  live.mPhase = 1;
  live.mCapturedBy = &capturer;
  manager.GetTouches().push_back(live);

  manager.InvalidateAllTouches();
  // The pending handlers were taken in on the way.
  EXPECT_EQ(manager.GetRegistered().size(), 2u);
  ASSERT_EQ(capturer.captured.size(), 1u);
  EXPECT_EQ(capturer.captured[0].mPhase, 3u);
  EXPECT_TRUE(other.captured.empty());
  EXPECT_TRUE(manager.GetTouches()[0].mInvalid);

  manager.InvalidateAllTouches();
  EXPECT_EQ(capturer.captured.size(), 1u);

  // A registered handler that goes is only marked for removal...
  manager.UnregisterTouchHandler(&other);
  EXPECT_EQ(manager.GetPendingRemovals(), std::vector<TTouchHandler*>{&other});
  manager.UnregisterTouchHandler(&other);
  EXPECT_EQ(manager.GetPendingRemovals().size(), 1u);
  // ... and taken out on the next update.
  manager.UpdateRegisteredTouchHandlers();
  EXPECT_EQ(manager.GetRegistered(), std::vector<TTouchHandler*>{&capturer});
  manager.UnregisterTouchHandler(&capturer);
}

TEST_F(TouchManagerTest, InvalidatingOneTouchKeepsItsPhase) {
  TTouch live;
  live.mId = 9;
  live.mPhase = 1;
  manager.GetTouches().push_back(live);
  manager.InvalidateTouch(8);
  EXPECT_FALSE(manager.GetTouches()[0].mInvalid);
  manager.InvalidateTouch(9);
  EXPECT_TRUE(manager.GetTouches()[0].mInvalid);
  EXPECT_EQ(manager.GetTouches()[0].mPhase, 1u);
}

// The registry cancels the live touches as a handler leaves; a handler being
// destroyed is no longer whole by then, so it is unlisted first and never
// called, and no touch keeps pointing at it.
TEST_F(TouchManagerTest, AHandlerDestroyedWhileHoldingATouchIsUnlistedWithoutACall) {
  Handler other;
  Handler* capturer = new Handler;
  manager.UpdateRegisteredTouchHandlers();
  TTouch live;
  live.mId = 4;
  live.mPhase = 1;
  live.mCapturedBy = capturer;
  manager.GetTouches().push_back(live);

  delete capturer;
  EXPECT_EQ(manager.GetRegistered(), std::vector<TTouchHandler*>{&other});
  EXPECT_TRUE(manager.GetPendingRemovals().empty());
  EXPECT_TRUE(manager.GetTouches()[0].mInvalid);
  EXPECT_EQ(manager.GetTouches()[0].mCapturedBy, nullptr);
  EXPECT_TRUE(other.captured.empty());
  manager.UnregisterTouchHandler(&other);
}

}  // namespace
