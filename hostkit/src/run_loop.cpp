/*
 * Runs delayed actions and input sources in turns on the thread that calls Run. Each turn polls
 * the sources, fires the performs that are due, then stops, goes round again, ends as idle or
 * waits for the next due time. One mutex guards the queue, the source list and the stop and wake
 * flags; actions and the sources' Poll, Wait and Wake run outside it, so they may call back into
 * the loop. PerformAfterDelay and Stop set the wake flag to cut a wait short.
 */
#include "hostkit/run_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "hostkit/clock.h"

namespace hostkit {

RunLoop& RunLoop::Main() {
  static RunLoop loop;
  return loop;
}

RunLoop::PerformId RunLoop::PerformAfterDelay(double seconds, std::function<void()> action) {
  if (!(seconds > 0)) seconds = 0;  // also catches NaN
  // The cap keeps the microseconds well inside int64_t: 1e9 seconds are 1e15.
  seconds = std::min(seconds, 1e9);
  int64_t due = Clock::Shared().MicrosSinceStart() + std::llround(seconds * 1e6);
  RunLoopSource* wake = nullptr;
  PerformId id;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    id = mNextId++;
    // The key orders by due time, then by id, so performs due at the same microsecond fire in the
    // order they were made.
    mPerforms.emplace(std::make_pair(due, id), std::move(action));
    mDueById.emplace(id, due);
    mWakeRequested = true;
    wake = WakeableSource();
  }
  // The loop may be waiting on the condition variable or inside a source, depending on whether a
  // source can wake, so both are signalled.
  mWoken.notify_all();
  if (wake) wake->Wake();
  return id;
}

bool RunLoop::CancelPerform(PerformId id) {
  std::function<void()> dropped;  // destroyed outside the lock
  std::lock_guard<std::mutex> lock(mMutex);
  auto it = mDueById.find(id);
  // Not found means fired, cancelled or never made. FireDue removes a perform before running it,
  // so an action cannot cancel itself.
  if (it == mDueById.end()) return false;
  // Needs no check: the two maps gain and lose their entries together under the lock.
  auto perform = mPerforms.find({it->second, id});
  dropped = std::move(perform->second);
  mPerforms.erase(perform);
  mDueById.erase(it);
  return true;
}

size_t RunLoop::PendingPerforms() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mPerforms.size();
}

// Adding a source twice has no effect. The loop keeps the bare pointer, so a source must be
// removed before it is destroyed.
void RunLoop::AddSource(RunLoopSource* source) {
  std::lock_guard<std::mutex> lock(mMutex);
  if (std::find(mSources.begin(), mSources.end(), source) == mSources.end())
    mSources.push_back(source);
}

void RunLoop::RemoveSource(RunLoopSource* source) {
  std::lock_guard<std::mutex> lock(mMutex);
  mSources.erase(std::remove(mSources.begin(), mSources.end(), source), mSources.end());
}

void RunLoop::Stop() {
  RunLoopSource* wake = nullptr;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // Stays set until Run consumes it: a Stop made before Run ends that Run in its first turn,
    // with nothing polled or fired.
    mStopRequested = true;
    mWakeRequested = true;
    wake = WakeableSource();
  }
  mWoken.notify_all();
  if (wake) wake->Wake();
}

void RunLoop::Reset() {
  // Declared before the lock, so the actions are destroyed after it is released; what they
  // captured may call the loop while being destroyed. The id counter is not reset, so an old id
  // cannot cancel a new perform.
  std::map<std::pair<int64_t, PerformId>, std::function<void()>> dropped;
  std::lock_guard<std::mutex> lock(mMutex);
  dropped.swap(mPerforms);
  mDueById.clear();
  mSources.clear();
  mStopRequested = false;
  mWakeRequested = false;
}

// Call with mMutex held. CanWake therefore runs under the lock and must not call back into the
// loop.
RunLoopSource* RunLoop::WakeableSource() const {
  for (RunLoopSource* s : mSources)
    if (s->CanWake()) return s;
  return nullptr;
}

std::optional<int64_t> RunLoop::NextDueMicros() const {
  std::optional<int64_t> next;
  std::vector<RunLoopSource*> sources;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // The map is sorted by due time, so its first entry is the earliest perform.
    if (!mPerforms.empty()) next = mPerforms.begin()->first.first;
    sources = mSources;
  }
  for (RunLoopSource* s : sources) {
    std::optional<int64_t> due = s->NextDueMicros();
    if (due && (!next || *due < *next)) next = due;
  }
  return next;
}

// Fires the performs due at the start of the call. Performs made meanwhile
// wait for the next turn even when already due, so that a perform re-arming
// itself with a tiny delay cannot starve the input sources.
bool RunLoop::FireDue() {
  int64_t now = Clock::Shared().MicrosSinceStart();
  PerformId last;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // Ids only grow, so every perform made from now on has an id of at least last and is passed
    // over below. If last is 8, perform 7 may fire and queue perform 8, which waits.
    last = mNextId;
  }
  bool fired = false;
  for (;;) {
    std::function<void()> action;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      if (mStopRequested) break;
      auto it = std::find_if(mPerforms.begin(), mPerforms.end(), [&](const auto& p) {
        return p.first.second < last;
      });
      // The first match is the earliest of the older performs; if it is not due yet, none of them
      // is.
      if (it == mPerforms.end() || it->first.first > now) break;
      // Taken out of both maps before it runs, so the action is free to queue, cancel or reset.
      action = std::move(it->second);
      mDueById.erase(it->first.second);
      mPerforms.erase(it);
    }
    fired = true;
    action();
  }
  return fired;
}

// Returns whether a perform fired; input taken from sources does not count. The list is copied
// because Poll may add or remove sources; an added one is first polled next turn.
bool RunLoop::RunOnce() {
  std::vector<RunLoopSource*> sources;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    sources = mSources;
  }
  for (RunLoopSource* s : sources) {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      if (mStopRequested) return false;
      // A source may have been removed by an earlier one's input.
      if (std::find(mSources.begin(), mSources.end(), s) == mSources.end()) continue;
    }
    s->Poll();
  }
  return FireDue();
}

void RunLoop::WaitUntil(std::optional<int64_t> due) {
  Clock& clock = Clock::Shared();
  RunLoopSource* wake;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    wake = WakeableSource();
  }
  if (clock.IsVirtual()) {
    // Input that a person gives still counts; the clock does not wait for it.
    if (due) {
      // Virtual time jumps straight to the due moment without sleeping.
      clock.AdvanceTo(*due);
    } else if (wake) {
      wake->Wait(-1);
    }
    return;
  }
  int64_t timeout = -1;
  // Clamped because a negative timeout means no limit: a due time of 5000 reached at 5200 would
  // give -200 and wait without end instead of not at all.
  if (due) timeout = std::max<int64_t>(0, *due - clock.MicrosSinceStart());
  if (wake) {
    wake->Wait(timeout);
    return;
  }
  std::unique_lock<std::mutex> lock(mMutex);
  // Testing the flag catches a request made before the wait began, and spurious wake-ups too.
  auto woken = [this] { return mWakeRequested; };
  if (timeout < 0) {
    mWoken.wait(lock, woken);
  } else {
    mWoken.wait_for(lock, std::chrono::microseconds(timeout), woken);
  }
}

RunLoop::StopReason RunLoop::Run() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      // Cleared before the turn, not after, so a request that arrives while sources and performs
      // run is still seen before waiting.
      mWakeRequested = false;
    }
    RunOnce();
    std::optional<int64_t> due;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      if (mStopRequested) {
        // Consumed here, so that Run can be called again afterwards.
        mStopRequested = false;
        return StopReason::kStopped;
      }
    }
    due = NextDueMicros();
    if (due && *due <= Clock::Shared().MicrosSinceStart()) continue;
    bool idle;
    std::vector<RunLoopSource*> sources;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      if (mWakeRequested) continue;
      // With nothing due and no source able to wake the loop, a wait might never end, so the loop
      // looks for a reason to finish instead.
      idle = !due && !WakeableSource();
      sources = mSources;
    }
    if (idle) {
      // Outside the lock: a source may wait for its writer.
      const bool more = std::any_of(sources.begin(), sources.end(),
                                    [](RunLoopSource* s) { return s->TakeInMoreWhenIdle(); });
      std::lock_guard<std::mutex> lock(mMutex);
      // The flag is read again because the lock was free while the sources were asked; a perform
      // queued meanwhile keeps the loop going.
      if (!more && !mWakeRequested) return StopReason::kIdle;
      continue;
    }
    WaitUntil(due);
  }
}

}  // namespace hostkit
