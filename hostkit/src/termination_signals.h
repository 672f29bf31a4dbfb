// SIGINT and SIGTERM as a request to end: while one of these lives, either
// signal stops the main run loop, wherever it waits, so that the
// application ends as on any normal end (will-terminate, which saves, then
// Main returns), after the step it is in. The handler itself only writes
// the signal's number to a pipe, which a thread of its own reads: nothing
// else is safe inside a handler.
//
// That thread also sees to it that the end comes whatever the main thread
// is doing. A step that has not ended 0.4 s after the signal is
// told to give up (Overdue: a script interpreter stops the script it runs);
// one that still has not ended after 0.8 s, or a normal end that takes more
// than five seconds, ends the process there and then, with 128 plus the
// signal's number. Nothing is written then: what the program saved before
// stays as saved (see README.md, "Ending").
//
// Code that waits (for a pipe, for another thread) gives up at once when
// the end is asked, rather than at the 0.4 s mark: a wait has nothing to
// finish, and on a busy machine the step after it needs the time. The
// handler itself marks the end asked, so no signal slips between a
// waiter's look and its wait: a descriptor to poll (EndAskedFd) becomes
// readable for good, and the listener (SetEndAskedListener) is called on
// the watcher's thread to wake waits of other kinds.
#pragma once

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace hostkit {

class TerminationSignals {
 public:
  // Installs the handlers in place of what was there.
  TerminationSignals();
  // Puts the earlier handlers back.
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // The first signal received, 0 for none: from the moment its handler
  // ran.
  static int Received();
  // The run loop has returned: the step under way when the signal came is
  // over, and the normal end follows.
  void LoopReturned();
  // True from the moment the step under way when a signal came has
  // outlived its grace, until the process ends. Any thread.
  static bool Overdue();
  // True once a signal came and `ms` milliseconds (real time) have passed
  // since. Any thread.
  static bool SignalledAgo(int ms);
  // Whether a signal has been caught, from the moment its handler ran
  // (before the watcher has read it).
  static bool Caught();
  // A descriptor that polls readable (POLLIN) from the moment a signal is
  // caught, and stays so; -1 while no handler is installed. Never read it.
  static int EndAskedFd();
  // Called once a signal is caught, on the watcher's thread (not in the
  // handler), before the run loop is told to stop. Null for none.
  static void SetEndAskedListener(void (*listener)());

 private:
  static void Handle(int signal);
  void Watch();
  // Sees the end through once a signal came.
  void Oversee(int signal);
  [[noreturn]] static void EndNow(int signal, const char* why);

  int mPipe[2] = {-1, -1};
  // Written once by the handler and never drained (EndAskedFd).
  int mEndAsked[2] = {-1, -1};
  struct sigaction mPrevious[2] = {};
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mLoopReturned = false;
  bool mEnding = false;
  std::thread mWatcher;
};

}  // namespace hostkit
