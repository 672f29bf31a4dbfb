// 2D timelines: ordered keyframes that show a frame of an animated texture
// for a time, or move the playback (jump, switch timeline, run Lua), or
// only comment. Times are whole milliseconds; -1 pauses at the keyframe and
// -2 takes the timeline's default frame time.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "zv/animation.h"
#include "zv/str.h"

namespace QL51 {

class TAnimatedTexture;

struct T2dKeyFrame {
  enum EAction {
    kShowFrame = 0,
    kJumpTo = 1,
    kSwitchTimeline = 2,
    kLua = 3,
    kNone = 4,
    kComment = 5,
  };
  enum ETime { kPause = -1, kDefaultTime = -2 };

  int32_t mTime = kPause;
  int32_t mFrame = 0;
  int32_t mAction = kNone;
  str mName;
  str mArgument;

  T2dKeyFrame() = default;
  T2dKeyFrame(int32_t time, int32_t frame, int32_t action, const str& name = str(), const str& argument = str())
      : mTime(time), mFrame(frame), mAction(action), mName(name), mArgument(argument) {}
};

class T2dAnimation : public TAnimation {
  ZV_CLASS_IDENTITY(T2dAnimation)

 public:
  explicit T2dAnimation(const str& name) : TAnimation(name) {}

  virtual std::vector<T2dKeyFrame>& GetKeyFrames() = 0;
  virtual int GetKeyFrameByName(const str& name) const = 0;
  virtual unsigned GetDefaultFrameTime() const = 0;
  virtual void SetDefaultFrameTime(unsigned ms) = 0;
  // The animated texture whose timeline this is; empty once it is gone.
  virtual boost::shared_ptr<TAnimatedTexture> GetTexture() const = 0;

  // Milliseconds a keyframe time lasts: 0 for a pause, the time itself, or
  // for -2 the override `def` (unless it is -2 too) or the timeline's own.
  int GetFrameTime(int time, int def) const;
  // Jumps, switches and Lua take no time.
  int GetFrameTime(const T2dKeyFrame& keyframe, int def) const;
};

class TKeyFramedAnimation : public T2dAnimation {
  ZV_CLASS_IDENTITY(TKeyFramedAnimation)

 public:
  TKeyFramedAnimation(const str& name, unsigned defaultFrameTime)
      : T2dAnimation(name), mDefaultFrameTime(defaultFrameTime) {}

  std::vector<T2dKeyFrame>& GetKeyFrames() override { return mKeyFrames; }
  const std::vector<T2dKeyFrame>& GetKeyFrames() const { return mKeyFrames; }
  int GetKeyFrameByName(const str& name) const override;
  unsigned GetDefaultFrameTime() const override { return mDefaultFrameTime; }
  void SetDefaultFrameTime(unsigned ms) override;
  boost::shared_ptr<TAnimatedTexture> GetTexture() const override { return mTexture.lock(); }
  void SetTexture(const boost::weak_ptr<TAnimatedTexture>& texture) { mTexture = texture; }
  float GetDuration() const override { return mDuration; }

  // Jumps by name become "index;name" (index 0, with a diagnostic line,
  // when no keyframe has the name); then the duration is computed.
  void ProcessFrames();
  // Seconds of the frame and no-action keyframes.
  void CalcDuration();

 private:
  std::vector<T2dKeyFrame> mKeyFrames;
  float mDuration = 0;
  unsigned mDefaultFrameTime;
  boost::weak_ptr<TAnimatedTexture> mTexture;
};

}  // namespace QL51
