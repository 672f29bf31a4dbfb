// Turns finger changes from any input (mouse, touch screen, scripted input)
// into touches with stable ids and hands them to the key window in batches:
// changes of one phase that follow each other form one batch. While a
// system alert shows (alert_view.h), the fingers that go down are the
// alert's, and a finger the key window had down is cancelled to it at its
// next change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "hostkit/touch.h"

namespace hostkit {

class TouchTracker {
 public:
  enum class Source { kMouse, kTouchScreen, kScript };

  static TouchTracker& Shared();

  // Each answers false (and queues nothing) for a finger already down
  // (Down) or not down (the others).
  bool Down(Source source, int64_t device, int64_t finger, Point pixel, double timestamp);
  bool Move(Source source, int64_t device, int64_t finger, Point pixel, double timestamp);
  bool Up(Source source, int64_t device, int64_t finger, Point pixel, double timestamp);
  bool Cancel(Source source, int64_t device, int64_t finger, Point pixel, double timestamp);
  // Cancels every finger that is down, where it last was.
  void CancelAll(double timestamp);

  // Hands the queued changes to the key window.
  void Flush();
  size_t LiveTouches() const { return mLive.size(); }
  void Reset();

 private:
  using Key = std::tuple<Source, int64_t, int64_t>;
  struct Live {
    uint32_t id;
    Point pixel;
    bool toAlert;
  };
  struct Change {
    TouchPhase phase;
    Touch touch;
    bool toAlert;
  };
  bool Queue(const Key& key, TouchPhase phase, Point pixel, double timestamp);

  std::map<Key, Live> mLive;
  std::vector<Change> mQueued;
  uint32_t mNextId = 1;
};

}  // namespace hostkit
