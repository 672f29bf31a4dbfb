// The vector-glyph rasteriser singleton that the platform object makes sure
// exists and destroys at termination. The text subsystem's rasteriser
// replaces it.
#pragma once

namespace QL51 {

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

}  // namespace QL51
