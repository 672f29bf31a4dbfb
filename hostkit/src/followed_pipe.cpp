#include "followed_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "termination_signals.h"

namespace hostkit {

FollowedPipe::FollowedPipe(const std::string& path) {
  // Opening a named pipe for reading would wait for its writer: the
  // non-blocking open returns at once, and the reads wait in poll, where a
  // signal can end the wait.
  mFd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

FollowedPipe::~FollowedPipe() {
  if (mFd >= 0) close(mFd);
}

bool FollowedPipe::WaitReadable() {
  for (;;) {
    if (TerminationSignals::Caught()) return false;
    pollfd fds[2] = {{mFd, POLLIN, 0}, {TerminationSignals::EndAskedFd(), POLLIN, 0}};
    // A negative descriptor is left out by poll.
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno != EINTR) return true;  // the read says what is wrong
    if (fds[1].revents & POLLIN) return false;
    // A pipe whose writer is gone polls as hung up, a file as readable.
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) return true;
  }
}

FollowedPipe::Result FollowedPipe::NextLine(std::string* line) {
  for (;;) {
    const size_t newline = mBuffer.find('\n');
    if (newline != std::string::npos) {
      line->assign(mBuffer, 0, newline);
      mBuffer.erase(0, newline + 1);
      return Result::kLine;
    }
    if (mAtEnd || mFd < 0) {
      if (mBuffer.empty()) return Result::kEnd;
      line->swap(mBuffer);
      mBuffer.clear();
      return Result::kLine;
    }
    if (!WaitReadable()) return Result::kEndAsked;
    char chunk[4096];
    const ssize_t n = read(mFd, chunk, sizeof chunk);
    if (n > 0) {
      mBuffer.append(chunk, size_t(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      mAtEnd = true;
    }
  }
}

}  // namespace hostkit
