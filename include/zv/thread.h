// Base class of the engine's worker threads. A derived class supplies Task,
// the body of the thread, which polls the exit-request flag it is given and
// returns soon after the flag is set.
#pragma once

namespace QL51 {

class TThreadData;

class TThread {
 public:
  // Ignored on this platform.
  enum EPriority { kPriorityLow, kPriorityNormal, kPriorityHigh };

  TThread();
  // Stops and joins the thread first. By then the derived part is already
  // destroyed: a derived class whose Task uses its own members must call
  // KillThreadAndWait in its own destructor.
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // The flag stays valid for the whole call, even if the thread object is
  // destroyed meanwhile. Read it with IsExitRequested.
  virtual void Task(bool* exitRequested) = 0;
  virtual void ExitRequest();

  // Starts the thread; 0 on success, else the error of the thread creation
  // (EBUSY while a thread started earlier has not been joined).
  int StartTask(EPriority priority = kPriorityNormal);
  // Asks the task to end and joins the thread, then clears the request so the
  // object can be started again. Does nothing when no thread runs.
  void KillThreadAndWait();

  // Reads the flag handed to Task with the ordering needed across threads.
  static bool IsExitRequested(const bool* exitRequested);

 private:
  TThreadData* mData;
};

}  // namespace QL51
