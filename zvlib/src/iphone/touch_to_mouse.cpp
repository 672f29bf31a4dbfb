/*
 * Follows one finger at a time and turns its touches into mouse events, at most one for each
 * ProcessTouches call. A tracked id of 0 means no finger is followed, and other fingers are
 * ignored meanwhile. Touch 5 beginning at (10, 20) sends a press there, and its move to (12, 20)
 * sends a move.
 */
#include "zv/touch_to_mouse.h"

#include "zv/platform.h"
#include "zv/platform_data.h"

TTouchToMouse& TTouchToMouse::GetInstance() {
  static TTouchToMouse instance;
  return instance;
}

void TTouchToMouse::Reset() {
  mTrackedId = 0;
  mLastX = 0;
  mLastY = 0;
  mLastTime = 0;
}

// Sends the stored position and time, so callers update those first. A sink, when set, replaces
// the platform.
bool TTouchToMouse::Send(uint32_t type) {
  const QL51::TEvent event(type, 0, QL51::TPoint(mLastX, mLastY), 0, mLastTime);
  if (mSink) return mSink(event);
  QL51::TPlatform* platform = QL51::TPlatform::GetInstance();
  return platform && platform->GetPlatformData() ? platform->GetPlatformData()->SendEvent(event) : false;
}

bool TTouchToMouse::ProcessTouches(const TZvList<QL51::TEvent::TTouchInfo>& constTouches) {
  // The list's iterators are not const; walking does not change it.
  TZvList<QL51::TEvent::TTouchInfo>& touches = const_cast<TZvList<QL51::TEvent::TTouchInfo>&>(constTouches);
  if (mTrackedId != 0) {
    bool present = false;
    for (auto it = touches.GetIter(); it.HasNext();) {
      if (it.GetNext().mId == mTrackedId) present = true;
    }
    // The finger vanished without an end phase; the button is released at its last known position.
    if (!present) {
      mTrackedId = 0;
      return Send(QL51::TEvent::kMouseUp);
    }
  }
  for (auto it = touches.GetIter(); it.HasNext();) {
    const QL51::TEvent::TTouchInfo& touch = it.GetNext();
    if (mTrackedId == 0 && touch.mPhase == QL51::TEvent::kTouchBegan) {
      mTrackedId = touch.mId;
      mLastX = touch.mX;
      mLastY = touch.mY;
      mLastTime = touch.mTime;
      return Send(QL51::TEvent::kMouseDown);
    }
    if (mTrackedId != 0 && touch.mId == mTrackedId) {
      mLastTime = touch.mTime;
      if (touch.mPhase == QL51::TEvent::kTouchMoved) {
        mLastX = touch.mX;
        mLastY = touch.mY;
        return Send(QL51::TEvent::kMouseMove);
      }
      if (touch.mPhase == QL51::TEvent::kTouchEnded || touch.mPhase == QL51::TEvent::kTouchCancelled) {
        // Cleared before sending, so the next touch that begins can be followed.
        mTrackedId = 0;
        mLastX = touch.mX;
        mLastY = touch.mY;
        return Send(QL51::TEvent::kMouseUp);
      }
    }
  }
  return false;
}
