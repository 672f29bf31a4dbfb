#include "zv/tap_guard.h"

#include <cstdlib>

#include "zv/window.h"

namespace QL51 {

namespace {

bool Within(const TWindow* window, const TWindow* ancestor) {
  for (const TWindow* w = window; w; w = w->GetParent()) {
    if (w == ancestor) return true;
  }
  return false;
}

}  // namespace

bool TTapGuard::Admit(const TEvent& event, int slop) {
  switch (event.mType) {
    case TEvent::kMouseDown:
      break;
    case TEvent::kMouseUp: {
      const bool dropped = mDropping;
      mDropping = false;
      return !dropped;
    }
    case TEvent::kMouseMove:
    case TEvent::kMouseExtended:
    case TEvent::kMouseHover:
      return !mDropping;
    default:
      return true;
  }
  mDropping = false;
  // A down made by the program, not by a finger, is not a player's tap.
  if (event.mTime == 0) return true;
  const bool soon = mMarked && event.mTime - mTime < kDoubleTapMs;
  const bool samePlace = std::abs(event.mPos.x - mPos.x) <= slop && std::abs(event.mPos.y - mPos.y) <= slop;
  // Measured from the down before, dropped or not: taps in a quick run at
  // one spot all wait for the player's pause.
  mMarked = true;
  mTime = event.mTime;
  mPos = event.mPos;
  if (soon && samePlace && mChanged) {
    mDropping = true;
    return false;
  }
  mChanged = false;
  mTaken = nullptr;
  mRouting = true;
  return true;
}

void TTapGuard::Routed() {
  mRouting = false;
  mTaking = nullptr;
}

void TTapGuard::TakingDown(TWindow* window) {
  // The outermost handler: one that routes the down on keeps it.
  if (mRouting && !mTaking) mTaking = window;
}

void TTapGuard::TookDown(TWindow* window, bool took) {
  if (!mRouting || window != mTaking) return;
  mTaking = nullptr;
  if (took) {
    mTaken = window;
    mRouting = false;
  }
}

void TTapGuard::Withdrawn(const TWindow* window) {
  if (!window) return;
  if (Within(mTaking, window)) {
    // Gone while its handler runs: the handler's answer is not kept.
    mChanged = true;
    mTaking = nullptr;
    mRouting = false;
  }
  if (Within(mTaken, window)) {
    mChanged = true;
    mTaken = nullptr;
  }
}

}  // namespace QL51
