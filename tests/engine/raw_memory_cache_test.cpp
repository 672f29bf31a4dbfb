/*
 * Checks the shared scratch block: locking resizes it, FreeMemory drops it only while unlocked,
 * and anyone holding the instance keeps it alive.
 */
#include "zv/raw_memory_cache.h"

#include <gtest/gtest.h>

#include <boost/weak_ptr.hpp>

TEST(RawMemoryCache, ResizesKeepingContentsAndIsFreedOnlyWhenUnlocked) {
  // A weak pointer watches the instance without keeping it alive.
  boost::weak_ptr<TRawMemoryCache> first = TRawMemoryCache::GetInstance();
  unsigned char* block = TRawMemoryCache::GetInstance()->LockCache(4);
  block[0] = 7;
  // The pointer is fetched again because growing may move the block.
  block = TRawMemoryCache::GetInstance()->LockCache(8);
  EXPECT_EQ(block[0], 7);
  EXPECT_EQ(block[7], 0);

  // In use: a memory warning keeps it.
  TRawMemoryCache::FreeMemory();
  EXPECT_EQ(TRawMemoryCache::GetInstance(), first.lock());

  // One unlock is enough after two locks: the lock is not counted.
  TRawMemoryCache::GetInstance()->UnlockCache();
  TRawMemoryCache::FreeMemory();
  EXPECT_TRUE(first.expired());
  // A new, empty one on the next use.
  EXPECT_FALSE(TRawMemoryCache::GetInstance()->IsInUse());
}

TEST(RawMemoryCache, AHolderKeepsTheBlockAfterItIsDropped) {
  boost::shared_ptr<TRawMemoryCache> held = TRawMemoryCache::GetInstance();
  held->LockCache(16)[15] = 3;
  held->UnlockCache();
  TRawMemoryCache::FreeMemory();
  EXPECT_NE(TRawMemoryCache::GetInstance(), held);
  EXPECT_EQ(held->LockCache(16)[15], 3);
}
