#include "apple/mutex_data.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "apple/platform_time.h"
#include "zv/debug.h"

namespace QL51 {

TMutexData::TMutexData() : mDepth(0) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mMutex, &attributes);
  pthread_mutexattr_destroy(&attributes);

  char name[64];
  std::snprintf(name, sizeof name, "QuintaLoomMutex.%08" PRIxPTR, reinterpret_cast<uintptr_t>(this));
  mName = name;
}

TMutexData::~TMutexData() { pthread_mutex_destroy(&mMutex); }

void TMutexData::WriteLockFailure() const {
  char line[128];
  std::snprintf(line, sizeof line, "Failed to lock TMutex %s.", mName.get_utf8());
  zvWriteDbg(line);
}

bool TMutexData::Lock(int timeoutMs) {
  if (timeoutMs == -1) {
    if (pthread_mutex_lock(&mMutex) != 0) {
      WriteLockFailure();
      return false;
    }
    ++mDepth;
    return true;
  }

  // Real time, not the platform clock: a virtual clock that stands still while
  // this thread waits must not turn a time-out into a wait for ever.
  const unsigned start = zvRealMsSinceStart();
  for (;;) {
    const int error = pthread_mutex_trylock(&mMutex);
    if (error == 0) {
      ++mDepth;
      return true;
    }
    if (error != EBUSY) break;
    usleep(1000);
    if (timeoutMs <= static_cast<int>(zvRealMsSinceStart() - start)) break;
  }
  WriteLockFailure();
  return false;
}

bool TMutexData::Unlock() {
  char line[192];
  if (mDepth.load() == 0) {
    std::snprintf(line, sizeof line,
                  "Attempt to unlock %s by TMutexData 0x%08" PRIxPTR " that does not have lock.",
                  mName.get_utf8(), reinterpret_cast<uintptr_t>(this));
    zvWriteDbg(line);
    return false;
  }
  // Released first and counted down after, so that a thread wrongly unlocking
  // a mutex held elsewhere never makes the depth read 0 for the holder.
  const int error = pthread_mutex_unlock(&mMutex);
  if (error == 0) {
    --mDepth;
    return true;
  }
  const char* reason = error == EINVAL ? "Invalid Mutex" : error == EPERM ? "Mutex not locked" : "Unknown";
  std::snprintf(line, sizeof line, "TMutex::Unlock : Failed with error code %s(%d)", reason, error);
  zvWriteDbg(line);
  return false;
}

}  // namespace QL51
