// SIGINT and SIGTERM as a request to end: while one of these lives, either
// signal stops the main run loop, wherever it waits, so that the
// application ends as on any normal end (will-terminate, which saves, then
// Main returns), after the step it is in. The handler itself only writes
// the signal's number to a pipe, which a thread of its own reads: nothing
// else is safe inside a handler.
#pragma once

#include <atomic>
#include <csignal>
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

  // The first signal received, 0 for none.
  int Received() const { return mReceived.load(); }

 private:
  static void Handle(int signal);
  void Watch();

  int mPipe[2] = {-1, -1};
  struct sigaction mPrevious[2] = {};
  std::atomic<int> mReceived{0};
  std::atomic<bool> mEnding{false};
  std::thread mWatcher;
};

}  // namespace hostkit
