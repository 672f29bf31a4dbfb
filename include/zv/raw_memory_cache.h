// One scratch memory block shared by texture code (pixel read-back, slow
// sub-region updates) and freed on memory warnings while nobody uses it.
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

class TRawMemoryCache {
 public:
  // The instance, made with an empty block on first use (and again after
  // FreeMemory dropped it).
  static boost::shared_ptr<TRawMemoryCache> GetInstance();
  // Marks the block in use and sizes it to exactly `bytes` (new bytes 0, old
  // contents kept).
  unsigned char* LockCache(unsigned int bytes);
  void UnlockCache();
  bool IsInUse() const { return mInUse; }
  // Drops the instance unless it is in use; it is freed when its last
  // holder lets go.
  static void FreeMemory();

 private:
  std::vector<unsigned char> mBlock;
  bool mInUse = false;
};
