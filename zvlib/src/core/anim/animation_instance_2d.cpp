/*
 * Plays a timeline by turning clock progress into keyframe steps. Update measures the time since
 * mLastTime and walks the keyframes it covers; RunUntilTimed executes keyframes through
 * CheckActions until one answers nonzero, which is the milliseconds to stay or 1 to stop. mBalance
 * holds the time the current keyframe still has to run, as a negative number. A keyframe index of
 * -1 asks Update to start the timeline, and mSwitched tells it that an action has replaced the
 * timeline.
 */
#include "zv/animation_instance_2d.h"

#include <string>

#include "zv/animated_texture.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"

namespace QL51 {

constexpr int T2dAnimationInstance::kMaxStepsPerUpdate;
constexpr int T2dAnimationInstance::kMaxStepMs;
const T2dKeyFrame T2dAnimationInstance::mNullKeyframe(T2dKeyFrame::kPause, 0, T2dKeyFrame::kNone);

namespace {
// Instances get their Lua key from a counter: unique for the run, unlike an
// address cut to 32 bits.
uint32_t gNextLuaKey = 1;
}  // namespace

boost::shared_ptr<T2dAnimationInstance> T2dAnimationInstance::Create(const boost::shared_ptr<TAnimation>& animation,
                                                                     const boost::shared_ptr<TClock>& clock) {
  return boost::shared_ptr<T2dAnimationInstance>(new T2dAnimationInstance(animation, clock));
}

// The base is built before the members, so GetTime already works in the initializers.
T2dAnimationInstance::T2dAnimationInstance(const boost::shared_ptr<TAnimation>& animation,
                                           const boost::shared_ptr<TClock>& clock)
    : TAnimationInstance(animation, clock),
      mTimeline(TAnimation::GetCast<T2dAnimation>(animation)),
      mLastTime(uint32_t(int64_t(GetTime() * 1000.0f))),
      mLuaKey(gNextLuaKey++) {}

int T2dAnimationInstance::GetNumFrames() const {
  return mTimeline ? int(mTimeline->GetKeyFrames().size()) : 0;
}

// Hands the texture over once: a second call gives null until another switch sets one.
boost::shared_ptr<TAnimatedTexture> T2dAnimationInstance::GetNewTexture() {
  boost::shared_ptr<TAnimatedTexture> texture;
  texture.swap(mNewTexture);
  return texture;
}

const T2dKeyFrame& T2dAnimationInstance::GetKeyFrame() const {
  // The null keyframe has no action and a pause time, so running an instance that has no timeline
  // pauses it.
  if (!mTimeline || mKeyFrameIndex < 0 || mKeyFrameIndex >= GetNumFrames()) return mNullKeyframe;
  return mTimeline->GetKeyFrames()[size_t(mKeyFrameIndex)];
}

bool T2dAnimationInstance::CheckEnd() {
  // With 3 keyframes, an index of 3 goes back to 2 and playback stops, which leaves the last
  // keyframe current.
  if (mKeyFrameIndex != GetNumFrames()) return false;
  mPlaying = false;
  --mKeyFrameIndex;
  return true;
}

void T2dAnimationInstance::SetAnimation(const boost::shared_ptr<TAnimation>& animation) {
  TAnimationInstance::SetAnimation(animation);
  mTimeline = TAnimation::GetCast<T2dAnimation>(animation);
}

void T2dAnimationInstance::SetTime(float seconds) {
  TAnimationInstance::SetTime(seconds);
  mPlaying = true;
  mKeyFrameIndex = 0;
  mBalance = 0;
  mLastTime = uint32_t(int64_t(GetTime() * 1000.0f));
  if (seconds != 0) {
    zvWriteDbg("Quintaloom doesn't support arbitrary time offsets within a keyframed animation; rewinding.");
  }
}

void T2dAnimationInstance::SetAnimClock(const boost::shared_ptr<TClock>& clock) {
  // Read before the clock changes, because the stored start is a point on the old clock. SetTime
  // then sets it anew on the new one, which also rewinds to the first keyframe.
  const float t = GetTime();
  TAnimationInstance::SetAnimClock(clock);
  SetTime(t);
}

void T2dAnimationInstance::Pause(bool pause) {
  const bool wasPaused = IsPaused();
  TAnimationInstance::Pause(pause);
  // Leaving a pause keyframe is the case that needs more work: it has to be stepped over, or it
  // would pause playback again.
  if (pause || !wasPaused || GetKeyFrame().mTime != T2dKeyFrame::kPause) return;
  if (int64_t(mKeyFrameIndex) + 1 >= GetNumFrames()) {
    mPlaying = false;
    mKeyFrameIndex = GetNumFrames() - 1;
    return;
  }
  ++mKeyFrameIndex;
  // Resuming can come from outside Update, so the step count starts afresh.
  mSteps = 0;
  mBalance = 0 - RunUntilTimed();
}

bool T2dAnimationInstance::SwitchToTimeline(const str& name) {
  const std::string text = name.get_utf8() ? name.get_utf8() : "";
  boost::shared_ptr<TAnimatedTexture> texture;
  boost::shared_ptr<T2dAnimation> timeline;
  // "hero<walk>" means timeline "walk" of texture "hero", and a missing '>' is tolerated. A plain
  // "walk" is looked up in the texture of the current timeline.
  const size_t open = text.rfind('<');
  if (open == std::string::npos) {
    texture = mTimeline ? mTimeline->GetTexture() : boost::shared_ptr<TAnimatedTexture>();
    if (texture) timeline = texture->Get2dAnimation(name);
    // Cleared so that mNewTexture is set for a target that names its texture, not for a mere
    // change of timeline.
    texture.reset();
  } else {
    const size_t close = text.rfind('>');
    const size_t end = close == std::string::npos || close < open ? text.size() : close;
    texture = TAnimatedTexture::Get(text.substr(0, open).c_str(), false);
    if (texture) timeline = texture->Get2dAnimation(text.substr(open + 1, end - open - 1).c_str());
  }
  if (!timeline) return false;
  if (texture) mNewTexture = texture;
  SetAnimation(timeline);
  // -1 in both makes Update start the new timeline from its first keyframe.
  mKeyFrameIndex = -1;
  mCurrentFrame = -1;
  mSwitched = true;
  return true;
}

int T2dAnimationInstance::SkipKeyFrame() {
  if (mKeyFrameIndex < GetNumFrames()) ++mKeyFrameIndex;
  return CheckEnd() ? 1 : 0;
}

int T2dAnimationInstance::RunUntilTimed() {
  for (;;) {
    // mSteps runs on through a whole update, so keyframes that jump to each other, or timelines
    // that switch to each other, without taking time end here instead of looping forever.
    if (mSteps >= kMaxStepsPerUpdate) {
      zvWriteWarning(str::getFormatted(
          "Animation timeline %s ran %d keyframes in one update without reaching one that takes time; "
          "it stops",
          mTimeline ? mTimeline->GetName() : str(), kMaxStepsPerUpdate));
      mPlaying = false;
      return 1;
    }
    ++mSteps;
    const int answer = CheckActions();
    if (answer != 0) return answer;
  }
}

int T2dAnimationInstance::CheckActions() {
  // Copied, because SwitchToTimeline can let go of the timeline that holds the original.
  const T2dKeyFrame keyframe = GetKeyFrame();
  switch (keyframe.mAction) {
    case T2dKeyFrame::kShowFrame:
    case T2dKeyFrame::kNone: {
      if (keyframe.mAction == T2dKeyFrame::kShowFrame) mCurrentFrame = keyframe.mFrame;
      if (keyframe.mTime == T2dKeyFrame::kPause) {
        Pause(true);
        return 1;
      }
      const int ms = mTimeline ? mTimeline->GetFrameTime(keyframe.mTime, mDefaultTime) : 0;
      // A 0 would make RunUntilTimed execute this same keyframe again, so a zero time is answered
      // as 1.
      return ms == 0 ? 1 : ms;
    }
    case T2dKeyFrame::kJumpTo: {
      // ProcessFrames has put the index in front of a name, as in "2;loop".
      const int index = keyframe.mArgument.to_int();
      if (index >= 0 && index < GetNumFrames()) {
        mKeyFrameIndex = index;
        return 0;
      }
      zvWriteDbg(str::getFormatted(
          "Animation failure: Timeline %s has a jumpto command that references an illegal keyframe %d",
          mTimeline ? mTimeline->GetName() : str(), index));
      mKeyFrameIndex = 0;
      return CheckEnd() ? 1 : 0;
    }
    case T2dKeyFrame::kSwitchTimeline:
      // The 1 leaves RunUntilTimed; Update then sees mSwitched and starts the new timeline.
      if (SwitchToTimeline(keyframe.mArgument)) return 1;
      zvWriteDbg(str::getFormatted("Animation switch-to command has invalid target animation %s", keyframe.mArgument));
      return SkipKeyFrame();
    case T2dKeyFrame::kLua:
      return RunLuaKeyFrame(keyframe);
    case T2dKeyFrame::kComment:
      return SkipKeyFrame();
    default:
      zvWriteWarning(str::getFormatted("Animation timeline %s has a keyframe with the unknown action %d",
                                       mTimeline ? mTimeline->GetName() : str(), keyframe.mAction));
      return SkipKeyFrame();
  }
}

void T2dAnimationInstance::Update() {
  TAnimationInstance::Update();
  const uint32_t now = uint32_t(int64_t(GetTime() * 1000.0f));
  // Without a passed millisecond nothing is due, unless -1 asks for a start.
  if (now == mLastTime && mKeyFrameIndex != -1) return;
  mSteps = 0;
  for (;;) {
    if (!mPlaying || IsPaused()) return;
    bool start = false;
    if (mKeyFrameIndex == -1) {
      mKeyFrameIndex = 0;
      start = true;
    } else if (mCurrentFrame == -1) {
      start = true;
    }
    if (start) {
      mCurrentFrame = 0;
      mBalance = 0;
      mBalance -= RunUntilTimed();
      if (mSwitched) {
        mSwitched = false;
        continue;
      }
    }
    int64_t delta = int32_t(now - mLastTime);
    // A long gap between updates counts as kMaxStepMs at most.
    if (delta > kMaxStepMs) delta = kMaxStepMs;
    bool restart = false;
    for (;;) {
      const T2dKeyFrame keyframe = GetKeyFrame();
      if (!mPlaying || delta + mBalance < 0) {
        mLastTime = now;
        mBalance += delta;
        return;
      }
      const int ms = mTimeline ? mTimeline->GetFrameTime(keyframe, mDefaultTime) : 0;
      // A Lua keyframe that is holding gives 0, so the index stays on it and RunLuaKeyFrame is
      // entered again to move to its resume index.
      if (ms != 0) {
        ++mKeyFrameIndex;
        if (CheckEnd()) return;
      }
      const int64_t saved = mBalance;
      mBalance = 0;
      mBalance -= RunUntilTimed();
      if (IsPaused()) {
        // The pause point is where the next keyframe's time starts counting
        // once resumed, so that it lasts its full time.
        mSwitched = false;
        mLastTime = now;
        return;
      }
      if (mSwitched) {
        mSwitched = false;
        restart = true;
        break;
      }
      // Carries the surplus over: 130 ms against a keyframe of 100 leaves 30, and if the next one
      // lasts 50, the loop ends with a balance of -20.
      delta += saved;
    }
    if (!restart) return;
  }
}

}  // namespace QL51
