// The POSIX side of TThread: the thread, its attributes and the shared
// exit-request flag.
#pragma once

#include <pthread.h>

#include <boost/shared_ptr.hpp>

namespace QL51 {

class TThread;

class TThreadData {
 public:
  TThreadData();
  ~TThreadData();
  TThreadData(const TThreadData&) = delete;
  TThreadData& operator=(const TThreadData&) = delete;

  int Start(TThread* thread);
  void RequestExit();
  // Joins a started thread once; clears the exit request in every case.
  void Join();

 private:
  static void* ThreadProc(void* argument);

  // Shared with the running thread, so that it outlives the thread object.
  boost::shared_ptr<bool> mExitRequested;
  pthread_t mThread;
  pthread_attr_t mAttributes;
  // True from a successful start until the join: joining anything else is
  // undefined.
  bool mJoinable;
};

}  // namespace QL51
