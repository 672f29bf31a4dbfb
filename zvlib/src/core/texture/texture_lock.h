// The lock that serialises texture pixel access (locks, copies, saves) with
// drawing: the renderer's recursive mutex, held while a texture's pixels are
// locked, copied or saved.
#pragma once

namespace QL51 {

class TMutex;

class TTextureLock {
 public:
  TTextureLock() : mMutex(Acquire()) {}
  ~TTextureLock() { Give(mMutex); }
  TTextureLock(const TTextureLock&) = delete;
  TTextureLock& operator=(const TTextureLock&) = delete;

  // Waits without limit; the mutex taken is the one to give back, even if
  // the renderer came or went in between.
  static TMutex* Acquire();
  static void Give(TMutex* mutex);

 private:
  TMutex* mMutex;
};

}  // namespace QL51
