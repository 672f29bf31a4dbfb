// The main run loop: delayed performs in due order, and the input sources
// (window events, scripted input) polled on every turn. With nothing due the
// loop sleeps until the next due time or until input wakes it; on the virtual
// clock it jumps straight to the next due time instead.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace hostkit {

// Something the run loop polls on every turn.
class RunLoopSource {
 public:
  virtual ~RunLoopSource() = default;
  // Handles whatever is ready now.
  virtual void Poll() = 0;
  // The clock time (microseconds since start) at which this source next has
  // something to hand over, when it knows one.
  virtual std::optional<int64_t> NextDueMicros() const { return std::nullopt; }
  // Whether input may arrive at any moment (a window a person can use).
  virtual bool CanWake() const { return false; }
  // Blocks until input arrives or the timeout passes (-1: no timeout). Only
  // called on sources that can wake.
  virtual void Wait(int64_t /*timeoutMicros*/) {}
  // Ends a Wait early (from any thread).
  virtual void Wake() {}
  // Asked before the loop ends as idle, nothing being due and no input able
  // to wake it: true when the source has just taken in more to hand over
  // (a script whose writer went on), so that the loop goes on.
  virtual bool TakeInMoreWhenIdle() { return false; }
};

class RunLoop {
 public:
  using PerformId = uint64_t;
  enum class StopReason { kStopped, kIdle };

  // The main thread's run loop.
  static RunLoop& Main();

  // Runs the action once, on the loop's thread, after the delay. Performs
  // fire in due order, equal due times in the order they were made; two
  // performs of the same action are two performs. Callable from any thread.
  PerformId PerformAfterDelay(double seconds, std::function<void()> action);
  // Drops a perform that has not fired yet; false when there is none.
  bool CancelPerform(PerformId id);
  size_t PendingPerforms() const;

  void AddSource(RunLoopSource* source);
  void RemoveSource(RunLoopSource* source);

  // Turns until Stop() is called (kStopped) or until nothing can ever happen
  // any more: no perform pending, no source with anything due, none that
  // input can wake and none that takes in more when asked (kIdle).
  StopReason Run();
  // Ends Run after the perform or input being handled now.
  void Stop();
  // One turn without waiting: polls the sources and fires the performs due
  // now. Returns whether any perform fired.
  bool RunOnce();

  // Drops every perform and source (between runs of an application).
  void Reset();

 private:
  RunLoop() = default;
  std::optional<int64_t> NextDueMicros() const;
  bool FireDue();
  void WaitUntil(std::optional<int64_t> due);
  RunLoopSource* WakeableSource() const;

  mutable std::mutex mMutex;
  std::condition_variable mWoken;
  bool mWakeRequested = false;
  // Keyed by (due time, creation number): due order, then creation order.
  std::map<std::pair<int64_t, PerformId>, std::function<void()>> mPerforms;
  std::map<PerformId, int64_t> mDueById;
  PerformId mNextId = 1;
  std::vector<RunLoopSource*> mSources;
  bool mStopRequested = false;
};

}  // namespace hostkit
