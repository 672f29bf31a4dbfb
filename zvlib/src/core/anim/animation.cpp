/*
 * Keeps the playback time of an animation as a start point on a millisecond clock. Elapsed time is
 * the clock minus mStart, so seeking and resuming both work by moving mStart. A nonzero mPausedAt
 * means paused and freezes GetTime at that point.
 */
#include "zv/animation.h"

namespace QL51 {

TClassId TAnimation::ClassId() { return ZV_OWN_CLASS_ID(TAnimation); }
str TAnimation::GetTypeName() const { return "TAnimation"; }
bool TAnimation::_IsKindOf(TClassId id) const { return id == ClassId() || id == TAsset::ClassId(); }
bool TAnimation::IsKindOf(TClassId id) const {
  if (_IsKindOf(id)) return true;
  const boost::shared_ptr<TAnimation> proxy = const_cast<TAnimation*>(this)->GetProxy();
  return proxy ? proxy->IsKindOf(id) : false;
}

TAnimation::~TAnimation() {}

TAnimationInstance::TAnimationInstance(const boost::shared_ptr<TAnimation>& animation,
                                       const boost::shared_ptr<TClock>& clock)
    : mAnimation(animation), mStart(0), mPausedAt(0), mClock(clock) {
  if (!mClock) {
    mClock = TClock::Create();
    mClock->Start();
  }
  mStart = mClock->GetTime();
}

TAnimationInstance::~TAnimationInstance() {}

void TAnimationInstance::Update() {
  const uint32_t now = ClockTime();
  // The signed difference copes with the 32-bit clock wrapping round; a start that lies ahead of
  // the clock is pulled back to now.
  if (int32_t(now - mStart) < 0) mStart = now;
}

float TAnimationInstance::GetTime() const {
  const uint32_t until = mPausedAt ? mPausedAt : ClockTime();
  return float(int32_t(until - mStart)) / 1000.0f;
}

void TAnimationInstance::SetTime(float seconds) {
  if (seconds < 0) seconds = 0;
  const uint32_t now = ClockTime();
  mStart = now - uint32_t(int64_t(seconds * 1000.0f));
  // While paused, GetTime counts up to mPausedAt, so it has to move along with the new start.
  if (mPausedAt) mPausedAt = now;
}

void TAnimationInstance::Pause(bool pause) {
  const uint32_t now = ClockTime();
  if (pause) {
    if (!mPausedAt) mPausedAt = now;
  } else if (mPausedAt) {
    // Shifts the start by the length of the pause: start 1000, paused at 3000, resumed at 7000
    // gives 5000, still 2 seconds in.
    mStart = mStart - mPausedAt + now;
    mPausedAt = 0;
  }
}

float TAnimationInstance::GetCurrentAnimTime() const {
  const uint32_t now = ClockTime();
  if (int32_t(now - mStart) < 0 || !mAnimation) return 0;
  const float duration = mAnimation->GetDuration();
  // Written as a negation so that a NaN duration also gives 0.
  if (!(duration > 0)) return 0;
  const float t = float(now - mStart) / 1000.0f;
  return t < duration ? t : duration;
}

void TAnimationInstance::Reset() {
  const float elapsed = GetTime();
  mAnimation.reset();
  mPausedAt = 0;
  mStart = uint32_t(int64_t(elapsed * 1000.0f));
}

}  // namespace QL51
