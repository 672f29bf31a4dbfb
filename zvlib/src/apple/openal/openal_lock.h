// The process-wide lock held around every OpenAL call of every voice, and
// the one streaming buffer all voices fill in turn under its own lock. Both
// come after the sound manager's mutex and a voice's mutex in the lock order
// (zv/sound_manager.h), the OpenAL lock before the buffer lock.
#pragma once

#include "zv/mutex.h"

namespace QL51 {

TMutex& OpenAlLock();
TMutex& StreamingBufferLock();
// 128 KB of PCM, used only under StreamingBufferLock.
unsigned char* StreamingBuffer();

// Holds a TMutex for a scope.
class TScopedLock {
 public:
  explicit TScopedLock(TMutex& mutex) : mMutex(mutex) { mMutex.Lock(); }
  ~TScopedLock() { mMutex.Unlock(); }
  TScopedLock(const TScopedLock&) = delete;
  TScopedLock& operator=(const TScopedLock&) = delete;

 private:
  TMutex& mMutex;
};

}  // namespace QL51
