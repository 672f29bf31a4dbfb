/*
 * Adds a lock count and the id of the last thread to lock on top of TMutexData.
 */
#include "zv/mutex.h"

#include "apple/mutex_data.h"
#include "zv/tls.h"

namespace QL51 {

TMutex::TMutex() : mData(new TMutexData), mLockCount(0), mOwner(0) {}

TMutex::~TMutex() { delete mData; }

bool TMutex::Lock(int timeoutMs) {
  if (!mData->Lock(timeoutMs)) return false;
  mOwner.store(zvThreadId());
  ++mLockCount;
  return true;
}

void TMutex::Unlock() {
  // Counted down before the release, and put back if that is refused.
  --mLockCount;
  if (!mData->Unlock()) ++mLockCount;
}

}  // namespace QL51
