// The POSIX side of TMutex: a recursive pthread mutex, a lock depth and a
// name for diagnostics.
#pragma once

#include <pthread.h>

#include <atomic>

#include "zv/str.h"

namespace QL51 {

class TMutexData {
 public:
  TMutexData();
  ~TMutexData();
  TMutexData(const TMutexData&) = delete;
  TMutexData& operator=(const TMutexData&) = delete;

  bool Lock(int timeoutMs);
  // False when the caller does not hold the mutex (a diagnostic line says so).
  bool Unlock();

 private:
  void WriteLockFailure() const;

  // Locks not yet released; read by any thread that calls Unlock.
  std::atomic<int> mDepth;
  pthread_mutex_t mMutex;
  str mName;
};

}  // namespace QL51
