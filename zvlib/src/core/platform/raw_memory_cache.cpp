/*
 * Lends one shared buffer, created on first request and dropped by FreeMemory unless it is locked.
 */
#include "zv/raw_memory_cache.h"

namespace {

boost::shared_ptr<TRawMemoryCache> sRawMemoryCacheInstance;

}  // namespace

boost::shared_ptr<TRawMemoryCache> TRawMemoryCache::GetInstance() {
  if (!sRawMemoryCacheInstance) sRawMemoryCacheInstance.reset(new TRawMemoryCache());
  return sRawMemoryCacheInstance;
}

unsigned char* TRawMemoryCache::LockCache(unsigned int bytes) {
  // A flag, not a count: a single UnlockCache clears it.
  mInUse = true;
  // Only added bytes are zeroed; earlier ones keep their contents.
  mBlock.resize(bytes, 0);
  return mBlock.data();
}

void TRawMemoryCache::UnlockCache() { mInUse = false; }

void TRawMemoryCache::FreeMemory() {
  if (sRawMemoryCacheInstance && !sRawMemoryCacheInstance->mInUse) sRawMemoryCacheInstance.reset();
}
