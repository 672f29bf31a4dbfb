// The lock that serialises texture pixel access (locks, copies, saves) with
// drawing: the renderer's recursive mutex, held while a texture's pixels are
// locked, copied or saved.
#pragma once

namespace QL51 {

class TMutex;

class TTextureLock {
 public:
  TTextureLock() { Acquire(); }
  ~TTextureLock() { Give(); }
  TTextureLock(const TTextureLock&) = delete;
  TTextureLock& operator=(const TTextureLock&) = delete;

  // Waits without limit.
  static void Acquire();
  static void Give();
};

}  // namespace QL51
