// One finger on the screen at one moment: an id that stays the same from the
// finger's touching down to its lifting (never 0), the phase, where it is and
// when it last changed.
#pragma once

#include <cstdint>

#include "hostkit/geometry.h"

namespace hostkit {

class View;

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCancelled };

class Touch {
 public:
  // pixel: position in the screen window's drawable, in pixels.
  Touch(uint32_t id, TouchPhase phase, Point pixel, double timestamp)
      : mId(id), mPhase(phase), mPixel(pixel), mTimestamp(timestamp) {}

  uint32_t Id() const { return mId; }
  TouchPhase Phase() const { return mPhase; }
  // Seconds on the hostkit clock.
  double Timestamp() const { return mTimestamp; }
  Point PixelLocation() const { return mPixel; }
  // In points of the screen window (pixels divided by the screen's scale).
  Point LocationInWindow() const;
  // In the view's own points, for a view that fills the screen window as the
  // window's root view does; in window points for a view in no window.
  Point LocationInView(const View& view) const;

 private:
  uint32_t mId;
  TouchPhase mPhase;
  Point mPixel;
  double mTimestamp;
};

}  // namespace hostkit
