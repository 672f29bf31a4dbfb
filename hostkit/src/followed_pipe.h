// The file of a followed input script, read a line at a time as its writer
// goes on. A wait for the next line (a named pipe whose writer has not
// written it yet) ends as soon as SIGINT or SIGTERM asks for the end: the
// read gives way instead of holding the run loop until the forced end.
#pragma once

#include <string>

namespace hostkit {

class FollowedPipe {
 public:
  enum class Result {
    kLine,
    // The writer has closed the pipe (or a file has no more lines).
    kEnd,
    // A signal asked for the end while waiting; the next call waits again.
    kEndAsked,
  };

  // Opens the file without waiting for a writer; `Opened` says whether it
  // could be.
  explicit FollowedPipe(const std::string& path);
  ~FollowedPipe();
  FollowedPipe(const FollowedPipe&) = delete;
  FollowedPipe& operator=(const FollowedPipe&) = delete;

  bool Opened() const { return mFd >= 0; }
  // The next line without its newline, waiting for it when it has not come
  // yet. The last line of a writer that did not end it is a line too.
  Result NextLine(std::string* line);

 private:
  // Waits until the file has bytes, or its writer is gone, or the end is
  // asked; false for the last.
  bool WaitReadable();

  int mFd = -1;
  // Read and not yet handed out.
  std::string mBuffer;
  bool mAtEnd = false;
};

}  // namespace hostkit
