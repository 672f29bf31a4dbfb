#include "touch_tracker.h"

#include <algorithm>

#include "hostkit/window.h"

namespace hostkit {

TouchTracker& TouchTracker::Shared() {
  static TouchTracker tracker;
  return tracker;
}

bool TouchTracker::Change(const Key& key, TouchPhase phase, Point pixel, double timestamp) {
  auto it = mLive.find(key);
  if (phase == TouchPhase::kBegan) {
    if (it != mLive.end()) return false;
    uint32_t id = mNextId++;
    if (mNextId == 0) mNextId = 1;
    mLive[key] = Live{id, pixel};
    mQueued.emplace_back(phase, Touch(id, phase, pixel, timestamp));
    return true;
  }
  if (it == mLive.end()) return false;
  uint32_t id = it->second.id;
  if (phase == TouchPhase::kMoved) {
    it->second.pixel = pixel;
  } else {
    mLive.erase(it);
  }
  mQueued.emplace_back(phase, Touch(id, phase, pixel, timestamp));
  return true;
}

bool TouchTracker::Down(Source s, int64_t device, int64_t finger, Point pixel, double timestamp) {
  return Change({s, device, finger}, TouchPhase::kBegan, pixel, timestamp);
}
bool TouchTracker::Move(Source s, int64_t device, int64_t finger, Point pixel, double timestamp) {
  return Change({s, device, finger}, TouchPhase::kMoved, pixel, timestamp);
}
bool TouchTracker::Up(Source s, int64_t device, int64_t finger, Point pixel, double timestamp) {
  return Change({s, device, finger}, TouchPhase::kEnded, pixel, timestamp);
}
bool TouchTracker::Cancel(Source s, int64_t device, int64_t finger, Point pixel,
                          double timestamp) {
  return Change({s, device, finger}, TouchPhase::kCancelled, pixel, timestamp);
}

void TouchTracker::CancelAll(double timestamp) {
  while (!mLive.empty()) {
    auto it = mLive.begin();
    Change(it->first, TouchPhase::kCancelled, it->second.pixel, timestamp);
  }
}

void TouchTracker::Flush() {
  std::vector<std::pair<TouchPhase, Touch>> queued;
  queued.swap(mQueued);
  Window* window = Window::Key();
  std::vector<Touch> batch;
  TouchPhase phase = TouchPhase::kBegan;
  auto send = [&] {
    if (window && !batch.empty()) window->SendTouches(phase, batch);
    batch.clear();
  };
  for (const auto& change : queued) {
    uint32_t id = change.second.Id();
    bool sameFinger =
        std::any_of(batch.begin(), batch.end(), [id](const Touch& t) { return t.Id() == id; });
    if (!batch.empty() && (change.first != phase || sameFinger)) send();
    phase = change.first;
    batch.push_back(change.second);
  }
  send();
}

void TouchTracker::Reset() {
  mLive.clear();
  mQueued.clear();
  mNextId = 1;
}

}  // namespace hostkit
