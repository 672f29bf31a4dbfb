/*
 * Gives a millisecond clock that can be paused, set and reset, derived from the platform's time.
 * While paused it reads mPauseTime; SetTime starts a new base and drops the paused total.
 */
#include "zv/clock.h"

#include "zv/platform.h"

namespace QL51 {

ZV_IMPLEMENT_ROOT_IDENTITY(TClock, ZV_OWN_CLASS_ID(TClock))

boost::shared_ptr<TClock> TClock::Create() { return boost::shared_ptr<TClock>(new TClock); }

TClock::TClock()
    : mPaused(true), mStarted(false), mBaseTime(0), mSetTime(0), mPauseTime(0), mPausedTotal(0) {}

TClock::~TClock() {}

void TClock::Start() {
  if (!mPaused) return;
  mPaused = false;
  if (!mStarted) {
    mStarted = true;
    SetTime(0);
    return;
  }
  // Counts the pause as paused time, so the reading goes on from mPauseTime.
  mPausedTotal = mPausedTotal - mPauseTime + GetTime();
}

bool TClock::Pause() {
  if (mPaused) return true;
  // Read before mPaused is set, since GetTime would then return the old mPauseTime.
  mPauseTime = GetTime();
  mPaused = true;
  return false;
}

void TClock::Reset() {
  SetTime(0);
  mPaused = true;
}

unsigned TClock::GetTime() const {
  if (mPaused) return mPauseTime;
  // Set to 0 at platform time 1000, paused at 1300 and resumed at 1500, the clock has a paused
  // total of 200 and reads 400 at 1600.
  return mSetTime + (TPlatform::GetTime() - mBaseTime) - mPausedTotal;
}

void TClock::SetTime(unsigned ms) {
  mBaseTime = TPlatform::GetTime();
  mSetTime = ms;
  mPauseTime = ms;
  mPausedTotal = 0;
}

}  // namespace QL51
