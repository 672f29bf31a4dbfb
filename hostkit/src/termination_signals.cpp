#include "termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

#include "hostkit/run_loop.h"
#include "log.h"

namespace hostkit {

namespace {

const int kSignals[2] = {SIGINT, SIGTERM};
// The pipe's write end for the handler; -1 while no watcher lives.
std::atomic<int> gWriteEnd{-1};
// The end-asked pipe's ends; -1 while no handler is installed.
std::atomic<int> gEndAskedWrite{-1};
std::atomic<int> gEndAskedRead{-1};
std::atomic<void (*)()> gEndAskedListener{nullptr};
std::atomic<bool> gOverdue{false};
// The first signal caught, set by the handler; 0 for none.
std::atomic<int> gCaught{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler stores to it");
// When the first signal was read, on the steady clock; 0 for none yet.
std::atomic<std::chrono::steady_clock::rep> gSignalledAt{0};

// After the signal: when the step under way is told to give up, and when
// the process ends without it. Together they keep the end within a second.
constexpr std::chrono::milliseconds kStepGiveUp(400);
constexpr std::chrono::milliseconds kStepEnd(800);
// The normal end writes and syncs the files the program keeps and ends its
// threads: on a loaded machine that takes a few seconds, rarely more.
constexpr std::chrono::seconds kNormalEnd(5);

const char* Name(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }

}  // namespace

void TerminationSignals::Handle(int signal) {
  const int saved = errno;
  const int fd = gWriteEnd.load();
  int none = 0;
  gCaught.compare_exchange_strong(none, signal);
  const unsigned char byte = static_cast<unsigned char>(signal);
  // A full pipe already holds a request; nothing is lost.
  if (fd >= 0) (void)!write(fd, &byte, 1);
  // Waiters poll this one: readable from now on (one byte is enough, and
  // a full pipe is readable too).
  const int asked = gEndAskedWrite.load();
  if (asked >= 0) (void)!write(asked, &byte, 1);
  errno = saved;
}

bool TerminationSignals::Overdue() { return gOverdue.load(); }

bool TerminationSignals::Caught() { return gCaught.load() != 0; }

int TerminationSignals::Received() { return gCaught.load(); }

int TerminationSignals::EndAskedFd() { return gEndAskedRead.load(); }

void TerminationSignals::SetEndAskedListener(void (*listener)()) { gEndAskedListener.store(listener); }

bool TerminationSignals::SignalledAgo(int ms) {
  const std::chrono::steady_clock::rep at = gSignalledAt.load();
  if (at == 0) return false;
  const std::chrono::steady_clock::time_point signalled{std::chrono::steady_clock::duration(at)};
  return std::chrono::steady_clock::now() - signalled >= std::chrono::milliseconds(ms);
}

TerminationSignals::TerminationSignals() {
  gOverdue.store(false);
  gCaught.store(0);
  gSignalledAt.store(0);
  if (pipe2(mPipe, O_CLOEXEC) != 0 || pipe2(mEndAsked, O_CLOEXEC | O_NONBLOCK) != 0) {
    LogWarning("SIGINT and SIGTERM cannot be watched; they end the program without saving");
    for (int* fd : {&mPipe[0], &mPipe[1]}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
    return;
  }
  fcntl(mPipe[1], F_SETFL, fcntl(mPipe[1], F_GETFL) | O_NONBLOCK);
  gWriteEnd.store(mPipe[1]);
  gEndAskedRead.store(mEndAsked[0]);
  gEndAskedWrite.store(mEndAsked[1]);
  mWatcher = std::thread([this] { Watch(); });
  struct sigaction action = {};
  action.sa_handler = &TerminationSignals::Handle;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &mPrevious[i]);
}

TerminationSignals::~TerminationSignals() {
  gSignalledAt.store(0);
  if (mPipe[1] < 0) return;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &mPrevious[i], nullptr);
  gWriteEnd.store(-1);
  gEndAskedWrite.store(-1);
  gEndAskedRead.store(-1);
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mEnding = true;
  }
  mChanged.notify_all();
  // A zero ends a watcher still reading (in a pipe full of requests, it
  // finds the end once it has read them).
  const unsigned char end = 0;
  while (write(mPipe[1], &end, 1) < 0 && errno == EINTR) {
  }
  mWatcher.join();
  for (const int fd : {mPipe[0], mPipe[1], mEndAsked[0], mEndAsked[1]}) close(fd);
}

void TerminationSignals::LoopReturned() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mLoopReturned = true;
  }
  mChanged.notify_all();
}

void TerminationSignals::Watch() {
  for (;;) {
    unsigned char byte = 0;
    const ssize_t n = read(mPipe[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1 || byte == 0) return;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      if (mEnding) return;
    }
    gSignalledAt.store(std::chrono::steady_clock::now().time_since_epoch().count());
    if (void (*listener)() = gEndAskedListener.load()) listener();
    RunLoop::Main().Stop();
    // Later signals ask for the same end; nobody reads them.
    Oversee(byte);
    return;
  }
}

void TerminationSignals::Oversee(int signal) {
  const auto signalled = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> lock(mMutex);
  const auto stepOver = [this] { return mLoopReturned || mEnding; };
  if (!mChanged.wait_until(lock, signalled + kStepGiveUp, stepOver)) {
    gOverdue.store(true);
    if (!mChanged.wait_until(lock, signalled + kStepEnd, stepOver)) {
      EndNow(signal, "the step under way has not ended within 0.8 s");
    }
  }
  const auto returned = std::chrono::steady_clock::now();
  if (!mChanged.wait_until(lock, returned + kNormalEnd, [this] { return mEnding; })) {
    EndNow(signal, "the application's end has not finished within 5 s");
  }
}

void TerminationSignals::EndNow(int signal, const char* why) {
  LogWarning(std::string(Name(signal)) + " received; " + why +
             ": the application ends at once, keeping what it had saved");
  std::fflush(stdout);
  _exit(128 + signal);
}

}  // namespace hostkit
