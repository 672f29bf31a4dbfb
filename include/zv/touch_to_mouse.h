// Follows one finger at a time through touch-list events and sends mouse
// down, move and up events for it, so that windows written for a mouse work
// with touches. Second fingers are never followed.
#pragma once

#include <cstdint>
#include <functional>

#include "zv/event.h"

class TTouchToMouse {
 public:
  typedef std::function<bool(const QL51::TEvent&)> TEventSink;

  static TTouchToMouse& GetInstance();

  // Sends at most one mouse event for the batch and returns the sink's
  // answer for it; false when the batch gave none.
  bool ProcessTouches(const TZvList<QL51::TEvent::TTouchInfo>& touches);

  // Where the mouse events go; by default the platform data's SendEvent.
  // An empty sink restores the default.
  void SetEventSink(TEventSink sink) { mSink = std::move(sink); }
  // Forgets the tracked touch.
  void Reset();

  uint32_t GetTrackedId() const { return mTrackedId; }

 private:
  TTouchToMouse() = default;
  bool Send(uint32_t type);

  uint32_t mTrackedId = 0;
  int32_t mLastX = 0;
  int32_t mLastY = 0;
  // The followed finger's time at its last change, carried by its events.
  uint32_t mLastTime = 0;
  TEventSink mSink;
};
