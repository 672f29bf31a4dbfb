#include "termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "hostkit/run_loop.h"
#include "log.h"

namespace hostkit {

namespace {

const int kSignals[2] = {SIGINT, SIGTERM};
// The pipe's write end for the handler; -1 while no watcher lives.
std::atomic<int> gWriteEnd{-1};

}  // namespace

void TerminationSignals::Handle(int signal) {
  const int saved = errno;
  const int fd = gWriteEnd.load();
  const unsigned char byte = static_cast<unsigned char>(signal);
  // A full pipe already holds a request; nothing is lost.
  if (fd >= 0) (void)!write(fd, &byte, 1);
  errno = saved;
}

TerminationSignals::TerminationSignals() {
  if (pipe2(mPipe, O_CLOEXEC) != 0) {
    LogWarning("SIGINT and SIGTERM cannot be watched; they end the program without saving");
    mPipe[0] = mPipe[1] = -1;
    return;
  }
  fcntl(mPipe[1], F_SETFL, fcntl(mPipe[1], F_GETFL) | O_NONBLOCK);
  gWriteEnd.store(mPipe[1]);
  mWatcher = std::thread([this] { Watch(); });
  struct sigaction action = {};
  action.sa_handler = &TerminationSignals::Handle;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &mPrevious[i]);
}

TerminationSignals::~TerminationSignals() {
  if (mPipe[1] < 0) return;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &mPrevious[i], nullptr);
  gWriteEnd.store(-1);
  // A zero ends the watcher (or, in a pipe full of requests, the flag once
  // it has read them).
  mEnding.store(true);
  const unsigned char end = 0;
  while (write(mPipe[1], &end, 1) < 0 && errno == EINTR) {
  }
  mWatcher.join();
  close(mPipe[0]);
  close(mPipe[1]);
}

void TerminationSignals::Watch() {
  for (;;) {
    unsigned char byte = 0;
    const ssize_t n = read(mPipe[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1 || byte == 0 || mEnding.load()) return;
    int none = 0;
    mReceived.compare_exchange_strong(none, byte);
    RunLoop::Main().Stop();
  }
}

}  // namespace hostkit
