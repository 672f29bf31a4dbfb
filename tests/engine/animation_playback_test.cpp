// Keyframed playback on a clock the test sets: frames by their times, the
// 200 ms step limit, jumps, pauses, zero-time frames, Lua keyframes in the
// UI's sandboxed state, and the bound on keyframe chains that never take
// time. Also the instance base (pausing, the animation time) and durations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "zv/animation_instance_2d.h"
#include "zv/platform.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

using QL51::T2dAnimationInstance;
using QL51::T2dKeyFrame;
using QL51::TKeyFramedAnimation;

namespace {

const int kShow = T2dKeyFrame::kShowFrame;

T2dKeyFrame Show(int frame, int time, const char* name = "") { return T2dKeyFrame(time, frame, kShow, name); }
T2dKeyFrame Act(int action, const char* argument, int time = T2dKeyFrame::kDefaultTime) {
  return T2dKeyFrame(time, 0, action, "", argument);
}

class PlaybackTest : public testing::Test {
 protected:
  // Builds everything afresh, so a second Play in one test starts at clock time 0 with a new
  // instance. ProcessFrames has to come after the keyframes are set, since it rewrites their jump
  // arguments in place.
  void Play(const std::vector<T2dKeyFrame>& keyframes, unsigned defaultTime = 100) {
    mTimeline.reset(new TKeyFramedAnimation("t", defaultTime));
    mTimeline->GetKeyFrames() = keyframes;
    mTimeline->ProcessFrames();
    mClock = QL51::TClock::Create();
    mClock->SetTime(0);
    mInstance = T2dAnimationInstance::Create(mTimeline, mClock);
  }
  // The frame shown after an update at clock time `ms`.
  int At(unsigned ms) {
    // Update sees only the time set before it. The result also depends on the calls before: a gap
    // of more than 200 ms between two of them counts as 200.
    mClock->SetTime(ms);
    mInstance->Update();
    return mInstance->GetCurrentFrame();
  }
  // The frames shown by updates every `step` ms from 0 to `until`.
  std::vector<int> Every(unsigned step, unsigned until) {
    std::vector<int> frames;
    // Both ends are included, so Every(50, 250) makes six updates. A step of 0 would never end the
    // loop.
    for (unsigned t = 0; t <= until; t += step) frames.push_back(At(t));
    return frames;
  }

  // Declared first and so destroyed last: an instance removes its Lua record when it goes, which
  // needs the script state to be there still.
  zvtest::EngineServices mServices;
  boost::shared_ptr<TKeyFramedAnimation> mTimeline;
  boost::shared_ptr<QL51::TClock> mClock;
  boost::shared_ptr<T2dAnimationInstance> mInstance;
};

TEST_F(PlaybackTest, FramesShowForTheirTimesAndTheLastOneStays) {
  Play({Show(0, 100), Show(1, 100), Show(2, T2dKeyFrame::kDefaultTime)});
  // The last keyframe takes the default 100 ms and so runs from 200 to 300; playing stops only
  // then, with frame 2 still shown.
  EXPECT_EQ(Every(50, 250), std::vector<int>({0, 0, 1, 1, 2, 2}));
  EXPECT_TRUE(mInstance->IsPlaying());
  EXPECT_EQ(At(300), 2);
  EXPECT_FALSE(mInstance->IsPlaying());
  EXPECT_EQ(At(5000), 2);
}

TEST_F(PlaybackTest, AStallAdvancesAtMostTwoHundredMilliseconds) {
  std::vector<T2dKeyFrame> keyframes;
  for (int i = 0; i < 10; ++i) keyframes.push_back(Show(i, 100));
  Play(keyframes);
  EXPECT_EQ(At(0), 0);
  // The gap of 1000 ms counts as 200, which is two frames of 100; the next 100 ms then add one
  // more.
  EXPECT_EQ(At(1000), 2);
  EXPECT_EQ(At(1100), 3);
}

TEST_F(PlaybackTest, JumpsLoopAndAnIllegalTargetGoesToTheFirstKeyframe) {
  Play({Show(0, 100, "start"), Show(1, 100), Act(T2dKeyFrame::kJumpTo, "start")});
  // ProcessFrames puts the index of the named keyframe before its label.
  EXPECT_EQ(mTimeline->GetKeyFrames()[2].mArgument, "0;start");
  EXPECT_EQ(Every(50, 450), std::vector<int>({0, 0, 1, 1, 0, 0, 1, 1, 0, 0}));

  Play({Show(0, 100), Show(1, 100), Act(T2dKeyFrame::kJumpTo, "9"), Show(3, 100), Show(4, 100)});
  zvtest::DebugCapture capture;
  // At 200 ms the jump to 9 in a list of five goes to keyframe 0, so frames 3 and 4 are never
  // reached. The capture starts after Play, so the message comes from playback.
  EXPECT_EQ(Every(100, 300), std::vector<int>({0, 1, 0, 1}));
  EXPECT_TRUE(capture.Contains(
      "Animation failure: Timeline t has a jumpto command that references an illegal keyframe 9"));
}

TEST_F(PlaybackTest, APauseKeyframeHoldsUntilResumedAndTheNextKeyframeLastsItsFullTime) {
  Play({Show(0, 100), Show(1, T2dKeyFrame::kPause), Show(2, 100), Show(3, 100)});
  EXPECT_EQ(Every(50, 100), std::vector<int>({0, 0, 1}));
  EXPECT_EQ(At(5000), 1);
  mInstance->Pause(false);
  // Resuming steps to the next keyframe at once, without an Update. Its 100 ms count from the
  // resume at 5000, so 5099 still shows it and 5100 does not.
  EXPECT_EQ(mInstance->GetCurrentFrame(), 2);
  EXPECT_EQ(At(5050), 2);
  EXPECT_EQ(At(5099), 2);
  EXPECT_EQ(At(5100), 3);
}

TEST_F(PlaybackTest, AFrameOfTimeZeroIsNeverLeft) {
  Play({Show(0, 0), Show(1, 100)});
  EXPECT_EQ(Every(100, 1000), std::vector<int>(11, 0));
  // Through a default frame time of 0 as well.
  Play({Show(0, T2dKeyFrame::kDefaultTime), Show(1, 100)}, 0);
  EXPECT_EQ(Every(100, 500), std::vector<int>(6, 0));
  EXPECT_TRUE(mInstance->IsPlaying());
}

TEST_F(PlaybackTest, ChainsThatNeverTakeTimeStopWithAWarning) {
  struct Case {
    const char* what;
    std::vector<T2dKeyFrame> keyframes;
  };
  const std::vector<Case> cases = {
      {"a jump to itself", {Act(T2dKeyFrame::kJumpTo, "0")}},
      {"two jumps in a circle", {Show(0, 100), Act(T2dKeyFrame::kJumpTo, "2"), Act(T2dKeyFrame::kJumpTo, "1")}},
      {"Lua that always jumps back", {Act(T2dKeyFrame::kLua, "thisAnim.jumpto = '0'")}},
  };
  for (const Case& c : cases) {
    Play(c.keyframes);
    zvtest::DebugCapture capture;
    At(0);
    // The circle is entered only once frame 0 has had its 100 ms, hence a second update. For the
    // other two cases it shows that a stopped instance does not warn again.
    At(150);
    EXPECT_FALSE(mInstance->IsPlaying()) << c.what;
    EXPECT_EQ(capture.Count("Warning: Animation timeline t ran 1000 keyframes in one update"), 1u)
        << c.what << ":\n" << capture.Text();
  }
}

TEST_F(PlaybackTest, ExtremeTimesAndLuaNumbersNeitherOverflowNorHang) {
  // A negative time lends its time to the keyframes after it.
  Play({Show(0, -2147483647), Show(1, 2147483647), Show(2, 100)});
  // The first two times add up to 0, so both keyframes are over within the first update.
  for (int frame : Every(100, 400)) EXPECT_EQ(frame, 2);
  // Nothing is expected of the frames here: the test passes by returning. 1e300 fits no integer
  // type, and the jump target lies far past the two keyframes.
  Play({Act(T2dKeyFrame::kLua, "thisAnim.delay = 1e300; thisAnim.textureframe = -1e300; thisAnim.jumpto = '99999999'"),
        Show(1, 100)});
  At(0);
  At(200);
  Play({Act(T2dKeyFrame::kLua, "thisAnim.jumpto = '2147483647'"), Show(1, 100)});
  At(0);
  // Pause(false) can step to another keyframe by itself, so it is tried as well after a jump
  // target at the 32-bit maximum, where adding 1 would overflow.
  mInstance->Pause(false);
  At(200);
}

TEST_F(PlaybackTest, KeyframesThatCannotRunAreSaidAndPassed) {
  Play({Act(T2dKeyFrame::kSwitchTimeline, "nowhere"), Act(9, ""), Act(T2dKeyFrame::kComment, "c"), Show(3, 100)});
  zvtest::DebugCapture capture;
  EXPECT_EQ(At(0), 3);
  EXPECT_TRUE(capture.Contains("Animation switch-to command has invalid target animation nowhere"));
  EXPECT_TRUE(capture.Contains("Warning: Animation timeline t has a keyframe with the unknown action 9"));
  EXPECT_TRUE(mInstance->IsPlaying());
}

TEST_F(PlaybackTest, LuaKeyframesSteerThePlaybackFromTheSandboxedUiState) {
  ASSERT_NE(QL51::TWindowManager::GetInstance()->GetScript(), nullptr);
  // The delay holds the frame shown; the sandbox has no io or os library.
  Play({Show(0, 100), Act(T2dKeyFrame::kLua, "thisAnim.delay = (io == nil and os == nil) and 500 or 10"),
        Show(2, 100), Show(3, 100)});
  EXPECT_EQ(At(0), 0);
  EXPECT_EQ(At(100), 0);
  EXPECT_EQ(At(300), 0);
  EXPECT_EQ(At(500), 0);
  EXPECT_EQ(At(600), 2);
  EXPECT_EQ(At(700), 3);

  // A jump given with the delay is where the hold resumes; a texture frame
  // shows for the default time.
  Play({Show(0, 100), Act(T2dKeyFrame::kLua, "thisAnim.delay = 200; thisAnim.jumpto = 'last'"), Show(2, 100),
        Show(3, 100, "last")});
  // The Lua keyframe runs at 100 and holds frame 0 until 300, when the jump passes over frame 2.
  EXPECT_EQ(Every(100, 300), std::vector<int>({0, 0, 0, 3}));
  Play({Act(T2dKeyFrame::kLua, "thisAnim.textureframe = 7"), Show(1, 100)}, 150);
  EXPECT_EQ(Every(50, 150), std::vector<int>({7, 7, 7, 1}));
}

TEST_F(PlaybackTest, AnInstanceRemovesItsLuaRecordWhenItGoes) {
  QL51::TWindowScript* script = QL51::TWindowManager::GetInstance()->GetScript();
  Play({Act(T2dKeyFrame::kLua, "thisAnim.delay = 100"), Show(1, 100)});
  At(0);
  // Counting with pairs finds entries whatever their keys are, and n is a global so that
  // GetGlobalNumber can read it.
  const char* count = "n = 0 for _ in pairs(gAnimData) do n = n + 1 end";
  script->DoLuaString(count);
  EXPECT_EQ(script->GetGlobalNumber("n"), 1);
  mInstance.reset();
  script->DoLuaString(count);
  EXPECT_EQ(script->GetGlobalNumber("n"), 0);
}

TEST_F(PlaybackTest, DurationsCountOnlyFramesThatTakeTime) {
  struct Case {
    std::vector<T2dKeyFrame> keyframes;
    unsigned defaultTime;
    float seconds;
  };
  // The third case is 100 + 40 ms: the pause, the jump and the Lua keyframe add nothing, the last
  // even with a time of 500, while kNone counts.
  const std::vector<Case> cases = {
      {{Show(0, 100), Show(1, T2dKeyFrame::kDefaultTime)}, 250, 0.35f},
      {{Show(0, T2dKeyFrame::kDefaultTime)}, 0, 0.0f},
      {{Show(0, 100), Show(1, T2dKeyFrame::kPause), Act(T2dKeyFrame::kJumpTo, "0"),
        Act(T2dKeyFrame::kLua, "x=1", 500), Act(T2dKeyFrame::kNone, "", 40)},
       100, 0.14f},
  };
  for (const Case& c : cases) {
    TKeyFramedAnimation timeline("d", c.defaultTime);
    timeline.GetKeyFrames() = c.keyframes;
    timeline.ProcessFrames();
    EXPECT_FLOAT_EQ(timeline.GetDuration(), c.seconds);
  }
}

TEST_F(PlaybackTest, TheInstanceClockPausesAndHoldsToTheDuration) {
  Play({Show(0, 1000), Show(1, 1000)});
  mClock->SetTime(5000);
  EXPECT_FLOAT_EQ(mInstance->GetCurrentAnimTime(), 2.0f);
  Play({Show(0, 1000)});
  mInstance->Pause(true);
  EXPECT_FALSE(mInstance->IsPaused());  // a pause at clock time 0 is not kept
  mClock->SetTime(1000);
  mInstance->Pause(true);
  mClock->SetTime(4000);
  EXPECT_FLOAT_EQ(mInstance->GetTime(), 1.0f);
  mInstance->Pause(false);
  mClock->SetTime(4500);
  // The 3000 ms between the pause at 1000 and the resume at 4000 are left out: 4500 - 3000 = 1500
  // ms.
  EXPECT_FLOAT_EQ(mInstance->GetTime(), 1.5f);
}

}  // namespace
