// The engine's lock: a recursive mutex with a lock time-out. Its POSIX state
// lives in the platform part, TMutexData.
#pragma once

#include <atomic>

namespace QL51 {

class TMutexData;

class TMutex {
 public:
  TMutex();
  // The mutex must not be locked when it is destroyed.
  virtual ~TMutex();
  TMutex(const TMutex&) = delete;
  TMutex& operator=(const TMutex&) = delete;

  // Waits at most `timeoutMs` milliseconds; -1 waits for ever. A failed wait
  // writes "Failed to lock TMutex <name>." and returns false. The same thread
  // may lock again; each Lock needs its Unlock.
  bool Lock(int timeoutMs = -1);
  // Unlocking a mutex the caller does not hold writes a diagnostic line and
  // changes nothing.
  void Unlock();

 private:
  TMutexData* mData;
  // Bookkeeping for a debugger: locks not yet released, and the engine thread
  // number of the last locker. Nothing reads them.
  std::atomic<int> mLockCount;
  std::atomic<int> mOwner;
};

}  // namespace QL51
