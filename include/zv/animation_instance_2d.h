// Plays one keyframed timeline of an animated texture against a clock: walks
// the keyframes by their times, decides which texture frame shows, and
// carries out jumps, timeline switches (also to other animated textures),
// pauses and Lua keyframes. The animated sprite asks for the frame, and for
// a texture a switch moved to, each time it draws.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "zv/animation.h"
#include "zv/keyframed_animation.h"

namespace QL51 {

class TAnimatedTexture;

class T2dAnimationInstance : public TAnimationInstance {
 public:
  // Keyframe actions carried out in one update without any keyframe taking
  // time; past this the timeline is taken to loop without end and stops.
  static constexpr int kMaxStepsPerUpdate = 1000;
  // Animation time one update advances at most, in milliseconds.
  static constexpr int kMaxStepMs = 200;

  static boost::shared_ptr<T2dAnimationInstance> Create(const boost::shared_ptr<TAnimation>& animation,
                                                        const boost::shared_ptr<TClock>& clock);
  T2dAnimationInstance(const boost::shared_ptr<TAnimation>& animation, const boost::shared_ptr<TClock>& clock);
  ~T2dAnimationInstance() override;

  void Update() override;
  void SetAnimation(const boost::shared_ptr<TAnimation>& animation) override;
  void SetAnimClock(const boost::shared_ptr<TClock>& clock) override;
  void Pause(bool pause) override;
  // Keyframed playback only rewinds: any time restarts at keyframe 0.
  void SetTime(float seconds) override;

  // -1 before the first keyframe ran.
  int GetCurrentFrame() const { return mKeyFrameIndex == -1 ? -1 : mCurrentFrame; }
  void SetCurrentFrame(int frame) { mCurrentFrame = frame; }
  // Keyframes of the timeline.
  int GetNumFrames() const;
  // The texture a switch moved to, handed out once.
  boost::shared_ptr<TAnimatedTexture> GetNewTexture();
  const T2dKeyFrame& GetKeyFrame() const;
  int GetKeyFrameIndex() const { return mKeyFrameIndex; }
  bool IsPlaying() const { return mPlaying; }
  // A timeline of the current texture, or "texture<timeline>".
  bool SwitchToTimeline(const str& name);
  const boost::shared_ptr<T2dAnimation>& GetTimeline() const { return mTimeline; }

  // The record every keyframe index outside the timeline stands for.
  static const T2dKeyFrame mNullKeyframe;

 private:
  bool CheckEnd();
  // Milliseconds the playback now stays, or 0 when the new current keyframe
  // is to run at once.
  int CheckActions();
  // CheckActions until a keyframe takes time, within the step limit.
  int RunUntilTimed();
  int RunLuaKeyFrame(const T2dKeyFrame& keyframe);
  // Moves past a keyframe that cannot run; 1 when that ends the playback.
  int SkipKeyFrame();
  str LuaKey() const;

  boost::shared_ptr<T2dAnimation> mTimeline;
  uint32_t mLastTime;
  // Minus the time left in the current keyframe; wide, so that extreme
  // times from a file cannot overflow it.
  int64_t mBalance = 0;
  int32_t mKeyFrameIndex = -1;
  int32_t mCurrentFrame = -1;
  int32_t mDefaultTime = -2;
  bool mHolding = false;
  int32_t mResumeIndex = 0;
  bool mPlaying = true;
  bool mLuaRecordMade = false;
  bool mSwitched = false;
  boost::shared_ptr<TAnimatedTexture> mNewTexture;
  // Names this instance's entry in the Lua table gAnimData.
  uint32_t mLuaKey;
  int mSteps = 0;
};

}  // namespace QL51
