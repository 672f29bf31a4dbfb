// The text and glyph caches as far as the application shell needs them: the
// cached text images released on a memory warning, and the vector-glyph
// rasteriser singleton that the platform object makes sure exists and
// destroys at termination. The text subsystem replaces both.
#pragma once

namespace QL51 {

class TCachedTextGraphic {
 public:
  // Drops the cache texture of every live cached text image (none live here);
  // counts the calls.
  static void ReleaseCaches();
  static unsigned GetReleaseCount();
};

class TZvMiniVecDraw {
 public:
  // Made on the first call (and again after DestroyInstance).
  static TZvMiniVecDraw* GetInstance();
  static void DestroyInstance();
  static bool Exists();

 private:
  TZvMiniVecDraw() = default;
  static TZvMiniVecDraw* sInstance;
};

// The silhouette builder's shared arrays (3D models subsystem).
class TSilhouette {
 public:
  static void ReleaseStaticBuffers();
  static unsigned GetReleaseCount();
};

}  // namespace QL51
