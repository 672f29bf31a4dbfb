#pragma once
// A button that moves the player on (a page's Next, the end game's Finish):
// a second tap that comes before what the first one brought has been shown
// for a moment (a double tap, a finger that bounced) does not move on past
// it unseen. Taps further apart act each time.

#include "zv/platform.h"

class wndTapPace {
 public:
  // The least time between two taps that both act, unless given.
  static const unsigned kGapMs = 250;

  explicit wndTapPace(unsigned gapMs = kGapMs) : mGapMs(gapMs) {}

  // Whether a tap now acts; one that does is the new mark.
  bool accept() { return accept(QL51::TPlatform::GetTime()); }
  bool accept(unsigned nowMs) {
    if (mMarked && nowMs - mLastMs < mGapMs) return false;
    mMarked = true;
    mLastMs = nowMs;
    return true;
  }

 private:
  unsigned mGapMs;
  bool mMarked = false;
  unsigned mLastMs = 0;
};
