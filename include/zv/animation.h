// The common base of the engine's animations (2D keyframed timelines and 3D
// skeletal animations) and of their instances: an animation is a named,
// shared asset that describes change over time; an instance plays one
// against a millisecond clock that it may share with others.
#pragma once

#include <cstdint>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "zv/asset.h"
#include "zv/clock.h"
#include "zv/str.h"

namespace QlProtoBuf {
class SkeletalAnimation;
}  // namespace QlProtoBuf

namespace QL51 {

class TAnimation : public TAsset {
  ZV_CLASS_IDENTITY(TAnimation)

 public:
  explicit TAnimation(const str& name) : mName(name) {}
  ~TAnimation() override;

  bool Process() override { return true; }
  // An animation that stands in for this one (3D kinds); none here.
  virtual boost::shared_ptr<TAnimation> GetProxy() { return boost::shared_ptr<TAnimation>(); }
  // Seconds.
  virtual float GetDuration() const = 0;
  // Writes a 3D animation into a model container's message; the 2D kinds
  // leave it untouched.
  virtual void CopyToP3dAnimation(QlProtoBuf::SkeletalAnimation& /*message*/) const {}

  const str& GetName() const { return mName; }

  // The animation as the target kind, sharing ownership; else the proxy's
  // answer; else empty.
  template <class Target>
  static boost::shared_ptr<Target> GetCast(const boost::shared_ptr<TAnimation>& animation) {
    if (!animation) return boost::shared_ptr<Target>();
    if (animation->_IsKindOf(Target::ClassId()) || animation->IsKindOf(Target::ClassId())) {
      return boost::static_pointer_cast<Target>(animation);
    }
    return GetCast<Target>(animation->GetProxy());
  }

 private:
  str mName;
};

class TAnimationInstance : public boost::enable_shared_from_this<TAnimationInstance> {
 public:
  // An empty clock makes a fresh clock of the instance's own, started now.
  TAnimationInstance(const boost::shared_ptr<TAnimation>& animation, const boost::shared_ptr<TClock>& clock);
  virtual ~TAnimationInstance();
  TAnimationInstance(const TAnimationInstance&) = delete;
  TAnimationInstance& operator=(const TAnimationInstance&) = delete;

  // A clock set back before the start moves the start with it.
  virtual void Update();
  // Seconds into the animation, held to its duration; ignores pausing.
  virtual float GetCurrentAnimTime() const;
  virtual void SetAnimation(const boost::shared_ptr<TAnimation>& animation) { mAnimation = animation; }
  virtual void SetAnimClock(const boost::shared_ptr<TClock>& clock) { mClock = clock; }
  virtual void Pause(bool pause);
  // Seconds since the start; stands still while paused.
  virtual float GetTime() const;
  virtual void SetTime(float seconds);
  // Drops the animation.
  virtual void Reset();

  const boost::shared_ptr<TAnimation>& GetAnimation() const { return mAnimation; }
  const boost::shared_ptr<TClock>& GetClock() const { return mClock; }
  bool IsPaused() const { return mPausedAt != 0; }

 protected:
  unsigned ClockTime() const { return mClock ? mClock->GetTime() : 0; }

  boost::shared_ptr<TAnimation> mAnimation;
  uint32_t mStart;
  // Clock time of the pause; 0 while running.
  uint32_t mPausedAt;
  boost::shared_ptr<TClock> mClock;
};

}  // namespace QL51
