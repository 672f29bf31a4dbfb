/*
 * Turns finger events into numbered touches and delivers them in batches. Queue checks each event
 * against the fingers that are down, gives it an id and a receiver, and stores it; nothing is
 * delivered until Flush, which sends the stored changes in order to the alert or the key window.
 */
#include "touch_tracker.h"

#include <algorithm>

#include "alert_input.h"
#include "hostkit/window.h"

namespace hostkit {

TouchTracker& TouchTracker::Shared() {
  static TouchTracker tracker;
  return tracker;
}

bool TouchTracker::Queue(const Key& key, TouchPhase phase, Point pixel, double timestamp) {
  auto it = mLive.find(key);
  if (phase == TouchPhase::kBegan) {
    if (it != mLive.end()) return false;
    uint32_t id = mNextId++;
    if (mNextId == 0) mNextId = 1;
    // Decided once, when the finger goes down, so that whoever saw the touch begin also gets its
    // end.
    const bool toAlert = AlertHoldsInput();
    mLive[key] = Live{id, pixel, toAlert};
    mQueued.push_back({phase, Touch(id, phase, pixel, timestamp), toAlert});
    return true;
  }
  if (it == mLive.end()) return false;
  // A copy, because the entry may be erased before its id is used.
  const Live live = it->second;
  // An alert came up over the key window while this finger was down on it.
  if (!live.toAlert && AlertHoldsInput()) phase = TouchPhase::kCancelled;
  // Any phase but a move forgets the finger, so after a cancel its further moves and its lift are
  // refused until it goes down again.
  if (phase == TouchPhase::kMoved) {
    it->second.pixel = pixel;
  } else {
    mLive.erase(it);
  }
  mQueued.push_back({phase, Touch(live.id, phase, pixel, timestamp), live.toAlert});
  return true;
}

bool TouchTracker::Down(Source s, int64_t device, int64_t finger, Point pixel, double timestamp) {
  return Queue({s, device, finger}, TouchPhase::kBegan, pixel, timestamp);
}
bool TouchTracker::Move(Source s, int64_t device, int64_t finger, Point pixel, double timestamp) {
  return Queue({s, device, finger}, TouchPhase::kMoved, pixel, timestamp);
}
bool TouchTracker::Up(Source s, int64_t device, int64_t finger, Point pixel, double timestamp) {
  return Queue({s, device, finger}, TouchPhase::kEnded, pixel, timestamp);
}
bool TouchTracker::Cancel(Source s, int64_t device, int64_t finger, Point pixel,
                          double timestamp) {
  return Queue({s, device, finger}, TouchPhase::kCancelled, pixel, timestamp);
}

void TouchTracker::CancelAll(double timestamp) {
  while (!mLive.empty()) {
    auto it = mLive.begin();
    // Each call erases the entry it is given, which is what ends the loop.
    Queue(it->first, TouchPhase::kCancelled, it->second.pixel, timestamp);
  }
}

void TouchTracker::Flush() {
  std::vector<Change> queued;
  // Changes queued by a receiver during delivery wait for the next Flush.
  queued.swap(mQueued);
  Window* window = Window::Key();
  std::vector<Touch> batch;
  TouchPhase phase = TouchPhase::kBegan;
  bool toAlert = false;
  auto send = [&] {
    if (batch.empty()) return;
    if (toAlert) {
      AlertTouches(phase, batch);
    } else if (window) {
      window->SendTouches(phase, batch);
    }
    batch.clear();
  };
  for (const Change& change : queued) {
    uint32_t id = change.touch.Id();
    bool sameFinger =
        std::any_of(batch.begin(), batch.end(), [id](const Touch& t) { return t.Id() == id; });
    // A batch has one phase, one receiver and each finger once: moves of fingers 1, 2 and 1 again
    // go out as two batches.
    if (!batch.empty() && (change.phase != phase || change.toAlert != toAlert || sameFinger)) send();
    phase = change.phase;
    toAlert = change.toAlert;
    batch.push_back(change.touch);
  }
  send();
}

// Drops live fingers and queued changes without sending a cancel.
void TouchTracker::Reset() {
  mLive.clear();
  mQueued.clear();
  mNextId = 1;
}

}  // namespace hostkit
