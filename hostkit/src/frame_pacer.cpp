#include "hostkit/frame_pacer.h"

#include <algorithm>

namespace hostkit {

void FramePacer::SetVsync(bool vsync) {
  mVsync = vsync;
  mHaveLast = false;
  mIntervals.clear();
}

FramePacer::TimePoint FramePacer::Presented(TimePoint now, int fps) {
  const bool hadLast = mHaveLast;
  const TimePoint last = mLast;
  mHaveLast = true;
  mLast = now;
  if (fps <= 0) return now;
  const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) / fps;

  if (mVsync) {
    if (!hadLast) return now;
    mIntervals.push_back(now - last);
    if (mIntervals.size() < kMeasuredFrames) return now;
    // The median, so that a few slow frames (loading, a pause) do not hide
    // an unpaced display, nor a few quick ones make a paced one look unpaced.
    std::nth_element(mIntervals.begin(), mIntervals.begin() + mIntervals.size() / 2, mIntervals.end());
    const auto median = mIntervals[mIntervals.size() / 2];
    mIntervals.clear();
    if (median * 2 >= frame) return now;
    mVsync = false;
  }

  if (hadLast && last + frame > now) {
    mLast = last + frame;
    return mLast;
  }
  return now;
}

}  // namespace hostkit
