/*
 * Schedules a repeated animation by its own clock or, without one, by the platform's time.
 * mNextRun holds the time of the next run or kPaused: Ready compares it with the current time, and
 * DoTask moves it on and calls Animate. Draw passes ignore the schedule and look only at
 * mRunWhenDrawing.
 */
#include "zv/clock.h"
#include "zv/platform.h"
#include "zv/task.h"

namespace QL51 {

namespace {

// Backlog beyond which an animation task gives up catching up.
const int kMaxBacklogMs = 1000;

}  // namespace

TAnimTask::TAnimTask(boost::shared_ptr<TClock> clock)
    : mRunWhenDrawing(false), mNextRun(0), mDelay(0), mFromRun(false), mCatchUp(false),
      mClock(clock) {
  mNextRun = GetTime();
}

TAnimTask::~TAnimTask() {}

unsigned TAnimTask::GetTime() const { return mClock ? mClock->GetTime() : TPlatform::GetTime(); }

int TAnimTask::GetTimeUntilReady() const {
  if (mNextRun == kPaused) return -1;
  return static_cast<int>(GetTime() - mNextRun);
}

void TAnimTask::SetClock(boost::shared_ptr<TClock> clock) {
  const bool paused = mNextRun == kPaused;
  const int behind = GetTimeUntilReady();
  mClock = clock;
  // Carries the lag over to the new clock: a task 30 ms overdue on the old one is 30 ms overdue on
  // the new.
  if (!paused) mNextRun = GetTime() - static_cast<unsigned>(behind);
}

void TAnimTask::SetDelay(unsigned delayMs, ERepeatType type) {
  mDelay = delayMs;
  mFromRun = false;
  mCatchUp = false;
  if (type == kRepeatFromRun) {
    mFromRun = true;
    mNextRun = GetTime() + delayMs;
    return;
  }
  if (type == kRepeatCatchUp) mCatchUp = true;
  if (type == kRepeatNone) mDelay = 0;
  mNextRun = (mNextRun == kPaused ? GetTime() : mNextRun) + delayMs;
}

void TAnimTask::Pause() {
  mNextRun = kPaused;
  mRunWhenDrawing = false;
}

bool TAnimTask::Ready(ETaskContext context) {
  if (context == kTaskDraw) return mRunWhenDrawing;
  if (mNextRun == kPaused) return false;
  // The signed difference keeps the order right when the unsigned time wraps past zero.
  return static_cast<int>(GetTime() - mNextRun) >= 0;
}

bool TAnimTask::DoTask() {
  const unsigned now = GetTime();
  if (static_cast<int>(now - mNextRun) > kMaxBacklogMs) mNextRun = GetTime();
  bool result;
  do {
    // Set before Animate runs, so that a pause made there is not overwritten. With a run due at
    // 100, a delay of 50 and now at 130, the next is 180 counted from the run, otherwise 150.
    mNextRun = mFromRun ? now + mDelay : mNextRun + mDelay;
    result = Animate();
    // Animate may have paused the task, which then never catches up; without
    // a period the schedule would never get ahead of `now`.
  } while (result && mCatchUp && mDelay > 0 && mNextRun != kPaused &&
           static_cast<int>(now - mNextRun) > 0);
  return result;
}

}  // namespace QL51
