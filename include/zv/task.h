// Cooperative per-frame work. A TTask is one unit of work; a TTaskList owns
// the tasks it adopted and runs them once per pass in a context, tolerating
// tasks that are adopted, orphaned or destroyed during the pass; a
// TAnimTask runs Animate at a period on a clock (or on platform time).
// Everything here belongs to the main thread.
#pragma once

#include <list>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace QL51 {

class TClock;

class TTask {
 public:
  enum ETaskContext { kTaskUpdate = 0, kTaskDraw = 1 };

  virtual ~TTask();
  // Whether the task wants to run in a pass of this context; true by default.
  virtual bool Ready(ETaskContext context);
  // One step; false asks the list to remove and delete the task.
  virtual bool DoTask() = 0;
};

class TTaskList {
 public:
  TTaskList();
  ~TTaskList();
  TTaskList(const TTaskList&) = delete;
  TTaskList& operator=(const TTaskList&) = delete;

  // Appends the task; the list owns it from now on. Must not be null.
  void AdoptTask(TTask* task);
  // Gives the task back to the caller without deleting it; false when it is
  // not in the list. During a pass it is skipped for the rest of the pass and
  // taken out when the pass ends.
  bool OrphanTask(TTask* task);
  // One pass over the tasks: each ready task runs once, and a task whose
  // DoTask returns false is deleted at once. Must not be entered from one of
  // this list's own tasks (such a call is refused with a diagnostic line).
  void DoAll(TTask::ETaskContext context);
  // Deletes every task. During a pass the remaining tasks are skipped and
  // all are deleted when the pass ends.
  void DestroyAll();

  bool empty() const { return mTasks.empty(); }

 private:
  static bool Holds(const std::vector<TTask*>& tasks, const TTask* task);
  static void Forget(std::vector<TTask*>& tasks, const TTask* task);

  bool mInPass;
  std::list<TTask*> mTasks;
  std::vector<TTask*> mOrphanPending;
  std::vector<TTask*> mDeletePending;
};

class TAnimTask : public TTask {
 public:
  enum ERepeatType {
    // No period: once due, the task runs in every pass.
    kRepeatNone = 0,
    // The next run is the delay after the time read at the start of a run.
    kRepeatFromRun = 1,
    // A fixed schedule, one step per pass at most.
    kRepeatFixed = 2,
    // A fixed schedule, catching up within one pass while behind.
    kRepeatCatchUp = 3,
  };

  // An empty clock means platform time. A new task is due at once.
  explicit TAnimTask(boost::shared_ptr<TClock> clock = boost::shared_ptr<TClock>());
  ~TAnimTask() override;

  bool Ready(ETaskContext context) override;
  bool DoTask() override;
  // One step of the animation; false ends the task.
  virtual bool Animate() = 0;

  // The task's clock reading, or platform time without a clock.
  unsigned GetTime() const;
  boost::shared_ptr<TClock> GetClock() const { return mClock; }
  // Moves the task to another clock, keeping how long it still waits (or how
  // far it is behind); a paused task stays paused.
  void SetClock(boost::shared_ptr<TClock> clock);
  // Sets the period and reschedules; also resumes a paused task. With
  // kRepeatNone the first run still waits for `delayMs`.
  void SetDelay(unsigned delayMs, ERepeatType type);
  // Parks the task: it is never ready in the update context until SetDelay.
  void Pause();
  // -1 when paused; else how far the task is behind its next run time
  // (negative while it still waits).
  int GetTimeUntilReady() const;

 protected:
  // When set, the task also runs in every drawing pass.
  bool mRunWhenDrawing;

 private:
  static constexpr unsigned kPaused = 0xFFFFFFFFu;

  unsigned mNextRun;
  unsigned mDelay;
  bool mFromRun;
  bool mCatchUp;
  boost::shared_ptr<TClock> mClock;
};

}  // namespace QL51
