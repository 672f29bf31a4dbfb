// The engine's lock: a recursive mutex with a lock time-out. Its POSIX state
// lives in the platform part, TMutexData.
#pragma once

namespace QL51 {

class TMutexData;

class TMutex {
 public:
  TMutex();
  virtual ~TMutex();
  TMutex(const TMutex&) = delete;
  TMutex& operator=(const TMutex&) = delete;

  // Waits at most `timeoutMs` milliseconds; -1 waits for ever.
  bool Lock(int timeoutMs = -1);
  void Unlock();

 private:
  TMutexData* mData;
  int mLockCount;
  int mOwner;
};

}  // namespace QL51
